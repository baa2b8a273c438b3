#pragma once
// A fuel station's forecourt: the bus stopped in it facing the station's way sees the hint to switch
// the engine off, and switching the engine off here opens the refuel dialog of the city's SPBUManager.

#include "passengers/trigger_check_speed.h"

class SPBUManager;

class PomBehaviour : public TriggerCheckSpeed {
    BISKOTA_COMPONENT(PomBehaviour, TriggerCheckSpeed)
  public:
    engine::SceneEvent OnEngineOff{"PomBehaviour.OnEngineOff"};  // the player switched the engine off here
    SPBUManager* manager = nullptr;                              // the station's city's manager (scene data)
    int pricePerLitre = 0;  // this station's price (scene data; 0: the manager's own)

    // The way the bus must face: the volume's local -y in the world.
    engine::Vec3 forward() const { return forward_; }

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void SpeedBelowThreshold() override;
    static void Expose(engine::Exposer& e);

  private:
    void EngineOff();

    engine::Vec3 forward_{0.0f};
    engine::Quat forwardQ_{1, 0, 0, 0};
};
