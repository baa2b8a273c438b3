#pragma once
// The crowd spawner: a player detector that, on `Populate` (typically its own player-enter event),
// puts one vehicle on each of its crowd points at once, outside the registry's count and limit.

#include <vector>

#include "traffic/player_detector.h"

class CrowdPoint;

class AISpawner2 : public PlayerDetector {
    BISKOTA_COMPONENT(AISpawner2, PlayerDetector)
  public:
    std::vector<CrowdPoint*> cp;

    void Populate();
    static void Expose(engine::Exposer& e);
};
