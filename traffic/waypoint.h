#pragma once
// Nodes of the directed graphs that vehicles drive: a waypoint with its successors, the volume that
// sends buses onto another waypoint, and the authoring group of one route.

#include <vector>

#include "platform/engine.h"

class Waypoint : public engine::Component {
    BISKOTA_COMPONENT(Waypoint, engine::Component)
  public:
    // Successors; an empty list ends the path.
    std::vector<Waypoint*> nextTargets;
    // Turning rate a raycasting AI car takes on when it arrives here.
    float targetAngularSpeed = 5;
    // Radius of the marker sphere in authoring views.
    float gizmoRadius = 1;

    // One successor drawn uniformly at random, or null when there is none. Every call draws again:
    // a caller that needs the same successor twice keeps the result.
    Waypoint* Next() const;

    // A volume tagged "AddWaypoint" makes this waypoint a spawn candidate while it touches it; one
    // tagged "RemoveWaypoint" takes it out of the candidates when it arrives.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A destroyed waypoint reports no exit, so it leaves the candidate list here.
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  protected:
    // One entry of `list` drawn uniformly with the world's generator, or null for an empty list.
    Waypoint* DrawFrom(const std::vector<Waypoint*>& list) const;
};

// A trigger volume on the road that sends every vehicle tagged "Bus" entering it to `alterWaypoint`.
class WaypointAlter : public engine::Component {
    BISKOTA_COMPONENT(WaypointAlter, engine::Component)
  public:
    Waypoint* alterWaypoint = nullptr;

    // Sends "SetWaypoint" with `alterWaypoint` to the entering bus and everything below it.
    void OnTriggerEnter(engine::Collider& other) override;
};

// Groups the waypoints of one route for the map's authors; no behaviour at run time.
class WaypointContainer : public engine::Component {
    BISKOTA_COMPONENT(WaypointContainer, engine::Component)
  public:
    std::vector<Waypoint*> waypoints;
    float offset = 0;

    static void Expose(engine::Exposer& e);
};
