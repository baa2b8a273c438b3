#pragma once
// Puts raycasting AI cars (SimpleAI) on the road: a player detector with its own waypoints that, on
// `Spawn` (wired to its own player-enter event), hands out one car of `cars` from the pool on a
// waypoint drawn from `wp`, faced toward a successor that becomes its waypoint. A waypoint where
// something on `mask` stands within `kClearRadius`, or with the player's bus within `kPlayerClear`,
// is not used. The cars are outside the registry's count; each leaves by its own lifetime.

#include <cstdint>
#include <vector>

#include "traffic/player_detector.h"

class Waypoint;

class SimpleAISpawner : public PlayerDetector {
    BISKOTA_COMPONENT(SimpleAISpawner, PlayerDetector)
  public:
    static constexpr float kClearRadius = 6;
    static constexpr float kPlayerClear = 40;
    std::vector<Waypoint*> wp;
    std::vector<const engine::Prefab*> cars;
    std::uint32_t mask = 0;
    std::uint32_t playerMask = 0;
    int attempts = 3;
    int placed = 0;  // cars handed out so far, read-out

    // One car on the first usable waypoint of `attempts` drawn; none when all are taken.
    void Spawn();
    static void Expose(engine::Exposer& e);
};
