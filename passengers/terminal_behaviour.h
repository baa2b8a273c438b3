#pragma once
// A terminal: the end of a trip. A speed-check volume with a meeting point for alighting passengers.
// Stopped inside it facing the right way, the bus gets the door button; opening the door ends the
// trip and makes this terminal the start location of the next one. A trip may not end where it
// started before the bus has covered a trip distance of 100.

#include <string>

#include "passengers/trigger_check_speed.h"
#include "platform/engine.h"

class PassengerWaypoint;

class TerminalBehaviour : public TriggerCheckSpeed {
    BISKOTA_COMPONENT(TerminalBehaviour, TriggerCheckSpeed)
  public:
    // Least trip distance (as shown) for ending a trip at the terminal where it started.
    static constexpr float kMinSameTerminalDistance = 100;

    PassengerWaypoint* rendevouzPoint = nullptr;  // where alighting passengers walk to and leave
    std::string map;                              // the terminal's location name
    engine::GameObject* instruction = nullptr;    // guidance marker (every terminal but the start)

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void SpeedBelowThreshold() override;

    // The reference direction: the terminal's local +X axis in world space.
    engine::Vec3 forward() const { return forward_; }
    // Times the trip was ended here (console and tests).
    int arrivals() const { return arrivals_; }

    static void Expose(engine::Exposer& e);

  private:
    void Arrive();

    engine::Vec3 forward_{1, 0, 0};
    engine::Quat forwardQ_{1, 0, 0, 0};
    int arrivals_ = 0;
};
