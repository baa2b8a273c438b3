#pragma once
// The directed graph of lane points that vehicles follow, derived from one or more road networks:
// points along every lane, joined at junctions by short curves to the lanes they may turn into
// (keeping left: left turns from the kerb lane, right turns from the inner lane). Maps that share a
// border node are joined there. Plain data: the city builder turns it into waypoint objects and the
// autopilot plans on it.

#include <vector>

#include "content/map/road_network.h"

namespace content::map {

struct LanePoint {
    Vec2 pos{0.0f};
    Vec2 dir{0.0f, 1.0f};  // direction of travel
    int map = 0;           // index of the network in the graph's input
    int road = -1;         // -1: a point of a junction curve
    int node = -1;         // the junction a curve point belongs to
    bool forward = true;
    int lane = 0;
    float s = 0;  // distance along the road
    std::vector<int> next;
};

// One lane of one road: its points in the order of travel.
struct LaneRun {
    int map = 0, road = 0;
    bool forward = true;
    int lane = 0;
    std::vector<int> points;
};

class LaneGraph {
  public:
    std::vector<LanePoint> points;
    std::vector<LaneRun> lanes;

    const LaneRun* FindLane(int map, int road, bool forward, int lane) const;
    // The point of a lane nearest to distance s along its road; -1 when there is no such lane.
    int PointOnLane(int map, int road, bool forward, int lane, float s) const;
    // The nearest point whose direction is within 60 degrees of `heading` (any direction when zero).
    int NearestPoint(Vec2 p, Vec2 heading = Vec2{0.0f}) const;
    // The shortest route from one point to another (both included); empty when there is none.
    std::vector<int> Route(int from, int to) const;
    float RouteLength(const std::vector<int>& route) const;
    // For every point, whether one of `targets` can be reached from it.
    std::vector<char> CanReach(const std::vector<int>& targets) const;
};

// Builds the graph of several networks (maps loaded side by side); `spacing` is the largest gap
// between two points of a lane.
LaneGraph BuildLaneGraph(const std::vector<const RoadNetwork*>& networks, float spacing = 12.0f);

}  // namespace content::map
