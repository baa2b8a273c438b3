#pragma once
// A bus stop (halte): a speed-check volume beside the road with standing places. Filled with 2 to 5
// waiting passengers from the pool as the bus approaches (`Populate`), it shows the door button when
// the bus has come to rest inside it facing the right way and hands the bus its boarding event:
// opening the door sends every waiting passenger to the bus. `RecycleNPC` returns those left
// standing once the bus has gone.

#include <vector>

#include "passengers/trigger_check_speed.h"
#include "platform/engine.h"

class HumanSpawnPoint;
class PassengerBehaviour;

class HalteBehaviour : public TriggerCheckSpeed {
    BISKOTA_COMPONENT(HalteBehaviour, TriggerCheckSpeed)
  public:
    std::vector<engine::Ref<PassengerBehaviour>> spawnedNPC;  // placed since the last filling
    std::vector<HumanSpawnPoint*> spawnPoint;                 // the standing places (scene data)
    std::vector<HumanSpawnPoint*> availableSpawnPoint;        // places still free while filling

    // Upper bound (exclusive) of the number of waiting passengers.
    static constexpr int kMaxNPC = 6;
    static constexpr int kMinNPC = 2;
    // A passenger placed at the stop may refuse to board when a draw from 0..99 is above this.
    static constexpr int kRandomAbove = 70;
    // Waiting with clip 0, a passenger is turned by a whole number of degrees in [-45, 45).
    static constexpr int kMaxTurn = 45;

    // Recycles the previous crowd, then places 2 .. maxNPC-1 passengers on distinct places.
    void Populate();
    // Returns to the pool every placed passenger that did not get into the bus.
    void RecycleNPC();
    // Shows or hides the HUD's door button.
    void ToogleDoorButton(bool b);

    void SpeedBelowThreshold() override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnEnable() override;

    int maxNPC() const { return maxNPC_; }
    // The stop's reference direction: its local -Y axis in world space.
    engine::Vec3 forward() const { return forward_; }

    static void Expose(engine::Exposer& e);

  private:
    int maxNPC_ = kMaxNPC;
    engine::Vec3 forward_{0, -1, 0};
    engine::Quat forwardQ_{1, 0, 0, 0};
};
