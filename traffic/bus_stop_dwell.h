#pragma once
// An AI bus's call at a bus stop or a terminal: when the bus drives into the stop's volume in the
// stop's direction of travel, it takes the controls from its driver (the controller's control switch
// off), brakes to a standstill at `pullInBrake` (gently: the traffic behind it has room to stop),
// opens its door for `dwellTime` seconds, closes it and hands the controls back. The stop's volume
// is left before the bus can call at it again; `calls` counts the calls made.

#include "platform/engine.h"
#include "platform/engine/animator.h"
#include "platform/vehicle.h"

class BusStopDwell : public engine::Component {
    BISKOTA_COMPONENT(BusStopDwell, engine::Component)
  public:
    enum class State { Driving, Braking, Standing };

    vehicle::CarController* carController = nullptr;  // the controller on the same object
    engine::Animator* doorAnimator = nullptr;         // optional: its state "Door" opens the door
    float dwellTime = 6;                              // s standing at a stop
    float pullInBrake = 0.5f;                         // brake input while pulling in, 0..1
    float standingSpeed = 0.5f;                       // km/h under which the bus counts as standing

    State state = State::Driving;
    float standingFor = 0;  // s since the bus came to rest at the stop
    int calls = 0;

    static void Expose(engine::Exposer& e);
    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Door(bool open);
    void Release();
    float wait_ = 0;
};
