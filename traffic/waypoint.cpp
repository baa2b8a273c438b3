/*
 * Hands out random successors to vehicles and keeps the spawn sphere's candidate list in step with
 * the volumes touching each waypoint. WaypointAlter redirects buses by message instead of through
 * the graph.
 */
#include "traffic/waypoint.h"

#include <algorithm>

#include "traffic/spawn_sphere.h"

Waypoint* Waypoint::DrawFrom(const std::vector<Waypoint*>& list) const {
    if (list.empty()) return nullptr;
    // The upper bound is exclusive: three entries give an index from 0 to 2.
    int i = world().random().Range(0, static_cast<int>(list.size()));
    return list[static_cast<std::size_t>(i)];
}

Waypoint* Waypoint::Next() const {
    return DrawFrom(nextTargets);
}

void Waypoint::OnTriggerEnter(engine::Collider& other) {
    SpawnSphere* sphere = SpawnSphere::Instance;
    if (!sphere) return;
    if (other.go().CompareTag("AddWaypoint"))
        sphere->AddWaypoint(this);
    else if (other.go().CompareTag("RemoveWaypoint"))
        sphere->RemoveWaypoint(this);
}

void Waypoint::OnTriggerExit(engine::Collider& other) {
    SpawnSphere* sphere = SpawnSphere::Instance;
    // Removes one entry only, so a waypoint inside two "AddWaypoint" volumes, listed twice,
    // remains a candidate until it has left both.
    if (sphere && other.go().CompareTag("AddWaypoint")) sphere->RemoveWaypoint(this);
}

void Waypoint::OnDestroy() {
    SpawnSphere* sphere = SpawnSphere::Instance;
    if (!sphere) return;
    auto& wp = sphere->wp;
    // Clears every entry of this waypoint, since the list may hold duplicates and none may outlive
    // it.
    wp.erase(std::remove(wp.begin(), wp.end(), this), wp.end());
}

void Waypoint::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("targetAngularSpeed", &Waypoint::targetAngularSpeed);
    e.Field("gizmoRadius", &Waypoint::gizmoRadius);
    // Each read draws anew, so two reads can name different successors.
    e.Property<Waypoint, engine::GameObject*>("Next", [](const Waypoint& w) -> engine::GameObject* {
        Waypoint* n = w.Next();
        return n ? n->gameObject() : nullptr;
    });
}

void WaypointAlter::OnTriggerEnter(engine::Collider& other) {
    if (!other.go().CompareTag("Bus")) return;
    other.go().BroadcastMessage("SetWaypoint", alterWaypoint ? alterWaypoint->gameObject() : nullptr);
}

void WaypointContainer::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("offset", &WaypointContainer::offset);
}
