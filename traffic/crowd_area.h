#pragma once
// Releases a line of traffic vehicles from one waypoint: `Populate` (wired in scene data) hands out
// `totalAI` vehicles from the registry, one every 1.5 seconds, each placed with the spawn point's
// pose and sent to one of its successors. A step with the registry at its limit releases nothing, and
// so does a step while something on `mask` still stands on the spawn point (the last car released
// has not yet moved off it): a car is never put inside another. Nor is one released while something
// on `playerMask` (the player's bus) is within `kPlayerClearRadius`: a car pulling out just ahead of
// the bus would be run into.

#include "platform/engine.h"

class Waypoint;

class CrowdArea : public engine::Component {
    BISKOTA_COMPONENT(CrowdArea, engine::Component)
  public:
    static constexpr float kInterval = 1.5f;
    Waypoint* spawnPoint = nullptr;
    int totalAI = 5;
    std::uint32_t mask = 0;  // layers that make the spawn point taken; none by default
    static constexpr float kClearRadius = 3;
    std::uint32_t playerMask = 0;  // none by default
    static constexpr float kPlayerClearRadius = 30;

    void Populate();
    static void Expose(engine::Exposer& e);

  private:
    engine::Routine Release();
};
