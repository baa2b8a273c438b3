#pragma once
// Watches a vehicle's body and raises `OnStall` once when it has stood (slower than `stallSpeed`)
// for `stallTime` seconds; moving again re-arms it, and so does every enable. Traffic templates wire
// it to their driver's recycling, so that a vehicle that cannot move on leaves the road.
//
// With a `driver` and a `pushingTime`, standing while that driver drives (torque on, brakes off) for
// `pushingTime` seconds raises it too: such a vehicle is wedged (against another, on a kerb), not
// waiting its turn.

#include "platform/engine.h"

class AIWheelDrive;

class StallDetector : public engine::Component {
    BISKOTA_COMPONENT(StallDetector, engine::Component)
  public:
    float stallSpeed = 2;  // km/h
    float stallTime = 15;  // s
    float stillFor = 0;    // s, read-out
    const AIWheelDrive* driver = nullptr;
    float pushingTime = 0;  // s; 0: never
    float pushingFor = 0;   // s, read-out
    engine::SceneEvent OnStall{"StallDetector.OnStall"};

    static void Expose(engine::Exposer& e);
    void OnEnable() override;
    void Update() override;

  private:
    engine::Rigidbody* body_ = nullptr;
    bool raised_ = false;
};
