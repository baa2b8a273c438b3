#pragma once
// A one-shot traffic spawner along the road: a player detector with its own waypoints. `Spawn`
// (wired to scene events) starts a burst of three or so attempts one second apart, each on a
// waypoint not yet used since the list was last refilled, skipping spots where something on `mask`
// stands within five metres.

#include <vector>

#include "traffic/player_detector.h"

class Waypoint;

class AISpawner : public PlayerDetector {
    BISKOTA_COMPONENT(AISpawner, PlayerDetector)
  public:
    static constexpr float kClearRadius = 5;
    std::vector<Waypoint*> wp;
    std::vector<Waypoint*> wpBackup;
    std::uint32_t mask = engine::kDefaultRaycastLayers;
    int maxCar = 2;  // no behaviour reads it

    void Spawn();
    // Draws a waypoint from `wpBackup` and takes it out; null when it is empty.
    Waypoint* DrawWaypoint();

    static void Expose(engine::Exposer& e);

  private:
    engine::Routine Burst();
};
