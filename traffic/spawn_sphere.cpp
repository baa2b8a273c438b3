#include "traffic/spawn_sphere.h"

#include <algorithm>

#include "traffic/waypoint.h"

void SpawnSphere::AddWaypoint(Waypoint* w) {
    wp.push_back(w);
    if (wp.size() > kMaxCandidates) wp.erase(wp.begin());
}

void SpawnSphere::RemoveWaypoint(Waypoint* w) {
    auto it = std::find(wp.begin(), wp.end(), w);
    if (it != wp.end()) wp.erase(it);
}

Waypoint* SpawnSphere::waypoint() const {
    if (wp.empty()) return nullptr;
    return wp[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(wp.size())))];
}

void SpawnSphere::Awake() {
    Instance = this;
}

void SpawnSphere::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SpawnSphere::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("AddWaypoint", &SpawnSphere::AddWaypoint);
}
