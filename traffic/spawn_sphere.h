#pragma once
// The continuous traffic spawner's list of candidate waypoints: those that touched a volume tagged
// "AddWaypoint", oldest first, at most four.

#include <vector>

#include "platform/engine.h"

class Waypoint;

class SpawnSphere : public engine::Component {
    BISKOTA_COMPONENT(SpawnSphere, engine::Component)
  public:
    static constexpr std::size_t kMaxCandidates = 4;
    static inline engine::StaticRef<SpawnSphere> Instance;

    // Candidate waypoints, oldest first.
    std::vector<Waypoint*> wp;

    // Appends a candidate; when that makes more than four, the oldest one goes.
    void AddWaypoint(Waypoint* w);
    // Takes out the first entry equal to `w`, if any.
    void RemoveWaypoint(Waypoint* w);
    // A candidate drawn uniformly (it stays in the list), or null when there is none.
    Waypoint* waypoint() const;

    void Awake() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);
};
