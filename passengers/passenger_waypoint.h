#pragma once
// The waypoint kind of walking paths (the bus's stairs, terminals): linked both ways.

#include <vector>

#include "platform/engine.h"
#include "traffic/waypoint.h"

class PassengerWaypoint : public Waypoint {
    BISKOTA_COMPONENT(PassengerWaypoint, Waypoint)
  public:
    // Predecessors; an empty list is the start of the path.
    std::vector<Waypoint*> previousTarget;

    // One predecessor drawn uniformly at random, or null when there is none. Every call draws again.
    Waypoint* Prev() const;
};
