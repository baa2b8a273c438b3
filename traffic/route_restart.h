#pragma once
// An AI bus on an open line (a road that leaves the map at both ends): past the line's last point
// the bus has left the map, and it comes back at the line's first point once the player's bus (the
// object tagged "Player") is more than `awayDistance` from both places, so that nobody sees it go or
// come. Tested once a second while the bus waits at the end.

#include "platform/engine.h"

class ZolvikBusAI;

class RouteRestart : public engine::Component {
    BISKOTA_COMPONENT(RouteRestart, engine::Component)
  public:
    ZolvikBusAI* driver = nullptr;  // the bus's driver, on the same object
    float awayDistance = 250;       // m
    float checkEvery = 1;           // s
    int restarts = 0;

    static void Expose(engine::Exposer& e);
    void FixedUpdate() override;

  private:
    float wait_ = 0;
};
