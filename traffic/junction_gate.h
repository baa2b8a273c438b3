#pragma once
// A traffic vehicle's manners at junctions. It decides one waypoint ahead which way it will go on, so
// that it knows, before it reaches the end of its lane, which curve it will drive across the junction
// box; from a braking distance short of the box it asks the box for that curve and waits while it is
// refused; once let in it holds the curve until its tail has left the box.

#include "platform/engine.h"

class JunctionBox;
class Waypoint;

class JunctionGate {
  public:
    // The successor the vehicle takes at `target`: drawn once for each new target.
    Waypoint* NextAfter(Waypoint* target);
    // Whether the vehicle must wait short of the junction ahead. `front` is its nose, `length` its
    // length (m), `speed` m/s; `free` says that nothing else stops it (no obstacle, no red light):
    // only then does it ask for its curve.
    bool MustWait(engine::GameObject& self, Waypoint* target, const engine::Vec3& front, float length,
                  float speed, bool free);
    // Gives back every curve held (the vehicle leaves the road).
    void LeaveAll(engine::GameObject& self);

  private:
    struct Held {
        engine::Ref<JunctionBox> box;
        int curve = -1;
        bool entered = false;
        float since = 0;
    };
    void Update(engine::GameObject& self, float halfLength);
    Waypoint* planFor_ = nullptr;
    Waypoint* planned_ = nullptr;
    Held held_[2];
};
