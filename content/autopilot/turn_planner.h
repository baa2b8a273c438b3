#pragma once
// Junction turns for a long bus. The lane graph joins lanes at a junction with a curve of the lanes'
// own geometry, which a 12 m bus cannot follow in a tight turn: its rear wheels would cut over the
// inner kerb, or the front swing over the outer one. This replaces each turn of a route with the line
// the rear axle should take: the lane line shifted outwards (the bus swings wide), an arc no tighter
// than the bus can steer, and the shift undone after the turn, choosing the shift and radius with
// which all four tyres stay on the road.

#include <vector>

#include "content/map/lane_graph.h"

namespace content::autopilot {

using map::Vec2;

struct BusGeometry {
    float wheelbase = 6.0f;       // m between the axles
    float halfTrack = 1.025f;     // m from the middle to a wheel centre
    float minimumRadius = 10.0f;  // m, tightest rear-axle radius to plan with
};

// A stretch of the route driven off the lane centre on purpose, as distances along the lane line.
struct Manoeuvre {
    float from = 0, to = 0;
};

struct TurnPlan {
    std::vector<Vec2> line;             // the rear axle's line, in the order of travel
    std::vector<Manoeuvre> manoeuvres;  // along the lane line (see `lane`)
    int turnsPlanned = 0;
    int turnsOffRoad = 0;  // turns for which no shift keeps every tyre on the road
};

// `lane` is the route's lane line; `routeStart` the index in `lane` of the route's first point
// (lane[routeStart + i] is the position of route[i]); `networks` the graph's road networks by map.
TurnPlan PlanTurns(const map::LaneGraph& graph, const std::vector<int>& route, const std::vector<Vec2>& lane,
                   std::size_t routeStart, const std::vector<const map::RoadNetwork*>& networks,
                   const BusGeometry& bus);

}  // namespace content::autopilot
