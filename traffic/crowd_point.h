#pragma once
// A place where the crowd spawner puts one traffic vehicle, facing `target`, its first goal.

#include "platform/engine.h"

class Waypoint;

class CrowdPoint : public engine::Component {
    BISKOTA_COMPONENT(CrowdPoint, engine::Component)
  public:
    Waypoint* target = nullptr;
};
