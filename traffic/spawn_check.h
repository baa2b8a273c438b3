#pragma once
// The spawn probe: a trigger volume moved onto a candidate waypoint. Half a second after it is
// activated it places a traffic vehicle there, unless something entered its volume meanwhile (the
// spot is taken); either way it then goes inactive.

#include "platform/engine.h"

class Waypoint;

class SpawnCheck : public engine::Component {
    BISKOTA_COMPONENT(SpawnCheck, engine::Component)
  public:
    static constexpr float kCheckTime = 0.5f;
    Waypoint* waypoint = nullptr;

    void Spawn();

    void OnEnable() override;
    // A probe switched off before its half second is up checks nothing.
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    static void Expose(engine::Exposer& e);
};
