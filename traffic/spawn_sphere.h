#pragma once
// The continuous traffic spawner: keeps the candidate waypoints (those that touched a volume tagged
// "AddWaypoint", oldest first, at most four) and, in cycles of three attempts one second apart and a
// three-second pause, sends its probe to one candidate after another.

#include <vector>

#include "platform/engine.h"

class SpawnCheck;
class Waypoint;

class SpawnSphere : public engine::Component {
    BISKOTA_COMPONENT(SpawnSphere, engine::Component)
  public:
    static constexpr std::size_t kMaxCandidates = 4;
    static inline engine::StaticRef<SpawnSphere> Instance;

    // Candidate waypoints, oldest first.
    std::vector<Waypoint*> wp;
    std::uint32_t mask = engine::kAllLayers;  // no behaviour reads it
    // The probe; an inactive scene object while idle. Scene data.
    SpawnCheck* checker = nullptr;

    // Appends a candidate; when that makes more than four, the oldest one goes.
    void AddWaypoint(Waypoint* w);
    // Takes out the first entry equal to `w`, if any.
    void RemoveWaypoint(Waypoint* w);
    // A candidate drawn uniformly (it stays in the list), or null when there is none.
    Waypoint* waypoint() const;
    // Starts a spawn cycle.
    void Spawn();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  private:
    engine::Routine Cycle();
};
