#pragma once
// The crowd spawner: a player detector that, on `Populate` (typically its own player-enter event),
// puts one vehicle on each of its crowd points at once, outside the registry's count and limit. A point
// where something on `mask` stands already (the car of an earlier fill, the player's bus) is left
// empty: a car is never put inside another.

#include <cstdint>
#include <vector>

#include "traffic/player_detector.h"

class CrowdPoint;

class AISpawner2 : public PlayerDetector {
    BISKOTA_COMPONENT(AISpawner2, PlayerDetector)
  public:
    std::vector<CrowdPoint*> cp;
    std::uint32_t mask = 0;  // layers that make a point taken; none by default
    static constexpr float kClearRadius = 3;

    void Populate();
    static void Expose(engine::Exposer& e);
};
