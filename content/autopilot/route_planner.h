#pragma once
// Route planning on the lane graph: the shortest chain of lane points from one point to another,
// following the direction of travel (A* with the straight-line distance as its estimate). Ties are
// broken by point index, so the same graph always gives the same route.

#include <vector>

#include "content/map/lane_graph.h"

namespace content::autopilot {

// What a route may use. A long bus cannot turn round within a street, so the junction curves that
// turn back (at dead ends) can be left out.
struct RouteRules {
    float sharpestTurn = 180;  // degrees: junction curves that turn further are not taken
};

// The points from `from` to `to`, both included; empty when `to` cannot be reached (or an index is
// out of range). A route from a point to itself is that one point.
std::vector<int> PlanRoute(const map::LaneGraph& graph, int from, int to, const RouteRules& rules = {});

// Length of a route along its points, metres.
float RouteLength(const map::LaneGraph& graph, const std::vector<int>& route);

}  // namespace content::autopilot
