#pragma once
// A pooled passenger figure. This first cut seats a passenger on the bus and starts its alighting;
// walking to the door, queueing and the walk to the terminal's meeting point come with the full
// passenger behaviour.

#include "platform/engine.h"

class PassengerWaypoint;

class PassengerBehaviour : public engine::Component {
    BISKOTA_COMPONENT(PassengerBehaviour, engine::Component)
  public:
    bool isRandom = false;  // may decide not to board
    bool isWalk = false;    // walking along `target`
    bool canWalk = false;   // the way ahead is clear
    bool isDrop = false;    // alighting
    float walkSpeed = 1.5f;
    float stairSpeed = 1.0f;

    // Takes a free seat of the bus, sits there facing the seat's forward and rides as its child.
    void SitOnBus();
    // Leaves the seat towards the bus's bottom step.
    void GetOffBus();

    PassengerWaypoint* target() const { return target_; }

    static void Expose(engine::Exposer& e);

  private:
    PassengerWaypoint* target_ = nullptr;
    float speed_ = 0;
};
