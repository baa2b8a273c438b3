#pragma once
// Puts a bus that has fallen below the world back on the road: at the last checkpoint it passed,
// or else where it was placed (its spawn point), with a log line.

#include "platform/engine.h"
#include "platform/vehicle.h"

class FallGuard : public engine::Component {
    BISKOTA_COMPONENT(FallGuard, engine::Component)
  public:
    // The guard of the player's bus; the bus and the checkpoints tell it the safe places.
    static inline engine::StaticRef<FallGuard> Instance;

    // Metres below the safe place at which the bus counts as fallen.
    float fallDepth = 40;
    vehicle::CarController* car = nullptr;  // found on the own object when not set

    // Where the bus is put back: the last placement or checkpoint.
    static void Remember(const engine::Vec3& position, const engine::Quat& rotation);
    // Puts the bus back now (also used by the console).
    void PutBack();

    int putBackCount() const { return putBack_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);

  private:
    engine::Vec3 safePosition_{0.0f};
    engine::Quat safeRotation_{1, 0, 0, 0};
    bool remembered_ = false;
    int putBack_ = 0;
};
