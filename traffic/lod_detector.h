#pragma once
// A player detector that starts in its player-away state: each time it is enabled it raises its
// player-exit event once; the player's bus inside its volume then raises the enter event at the next
// physics step.

#include "traffic/player_detector.h"

class LODDetector : public PlayerDetector {
    BISKOTA_COMPONENT(LODDetector, PlayerDetector)
  public:
    void OnEnable() override;
};
