#pragma once
// A trigger volume along the road that saves the running trip whenever anything enters it.

#include <string>

#include "traffic/player_detector.h"

class CheckPoint : public PlayerDetector {
    BISKOTA_COMPONENT(CheckPoint, PlayerDetector)
  public:
    std::string map;  // the city this checkpoint belongs to

    // Reports the player like any player detector, then saves where the bus stands now (whoever
    // entered), with its trip counters and this checkpoint's city, in one store transaction.
    void OnTriggerEnter(engine::Collider& other) override;
    // The save itself.
    void SaveTrip();

    static void Expose(engine::Exposer& e);
};
