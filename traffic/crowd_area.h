#pragma once
// Releases a line of traffic vehicles from one waypoint: `Populate` (wired in scene data) hands out
// `totalAI` vehicles from the registry, one every 1.5 seconds, each placed with the spawn point's
// pose and sent to one of its successors. A step with the registry at its limit releases nothing.

#include "platform/engine.h"

class Waypoint;

class CrowdArea : public engine::Component {
    BISKOTA_COMPONENT(CrowdArea, engine::Component)
  public:
    static constexpr float kInterval = 1.5f;
    Waypoint* spawnPoint = nullptr;
    int totalAI = 5;

    void Populate();
    static void Expose(engine::Exposer& e);

  private:
    engine::Routine Release();
};
