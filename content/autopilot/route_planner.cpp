/*
 * Finds the shortest drivable chain of lane points and measures such a chain. PlanRoute keeps the
 * best distance found to each point and the point it came from, takes open points in the order
 * OpenEntry gives, then walks back from the goal and reverses the chain. When the rules limit
 * turns, CurveTurn is asked at each step from a road into a junction curve.
 */
#include "content/autopilot/route_planner.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <tuple>

namespace content::autopilot {

namespace {

struct OpenEntry {
    float estimate;  // distance so far plus the straight line to the goal
    float travelled;
    int point;
    // The smallest estimate first; among equals the longest travelled (closest to the goal), then
    // the lowest index.
    bool operator>(const OpenEntry& o) const {
        // The travelled values are swapped between the sides, so of two entries estimated at 100 m
        // the one with 80 m behind it leaves the queue before the one with 60 m.
        return std::tie(estimate, o.travelled, point) > std::tie(o.estimate, travelled, o.point);
    }
};

// How far a junction curve that begins at `curve` turns from the direction `in`, in degrees: the curve
// points are followed to the lane they lead into.
float CurveTurn(const map::LaneGraph& g, map::Vec2 in, int curve) {
    int p = curve;
    // The guard ends the walk if curve points loop without reaching a road.
    for (int guard = 0; guard < 64; ++guard) {
        const map::LanePoint& lp = g.points[static_cast<std::size_t>(p)];
        if (lp.road >= 0 || lp.next.empty()) break;
        p = lp.next.front();
    }
    const map::Vec2 out = g.points[static_cast<std::size_t>(p)].dir;
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp; a dot
    // product of 0 gives 90 degrees.
    return std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

}  // namespace

std::vector<int> PlanRoute(const map::LaneGraph& graph, int from, int to, const RouteRules& rules) {
    const auto n = static_cast<int>(graph.points.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    const auto at = [&](int i) -> const map::LanePoint& { return graph.points[static_cast<std::size_t>(i)]; };
    const map::Vec2 goal = at(to).pos;

    constexpr float kUnreached = std::numeric_limits<float>::infinity();
    std::vector<float> best(static_cast<std::size_t>(n), kUnreached);
    std::vector<int> previous(static_cast<std::size_t>(n), -1);
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;
    best[static_cast<std::size_t>(from)] = 0;
    open.push({glm::distance(at(from).pos, goal), 0.0f, from});
    while (!open.empty()) {
        const OpenEntry e = open.top();
        open.pop();
        // The queue cannot lower an entry already in it, so a shorter way adds a second entry and
        // the longer one is dropped here.
        if (e.travelled > best[static_cast<std::size_t>(e.point)]) continue;  // a stale entry
        // The straight line never exceeds the way left, so the goal's distance is final once it is
        // taken from the queue, not when it is first reached.
        if (e.point == to) break;
        const map::LanePoint& p = at(e.point);
        for (int next : p.next) {
            if (next < 0 || next >= n) continue;
            // The whole curve is judged once, on leaving the road; steps between curve points are
            // not tested.
            if (rules.sharpestTurn < 180 && p.road >= 0 && at(next).road < 0 &&
                CurveTurn(graph, p.dir, next) > rules.sharpestTurn)
                continue;
            const float d = e.travelled + glm::distance(p.pos, at(next).pos);
            if (d >= best[static_cast<std::size_t>(next)]) continue;
            best[static_cast<std::size_t>(next)] = d;
            previous[static_cast<std::size_t>(next)] = e.point;
            open.push({d + glm::distance(at(next).pos, goal), d, next});
        }
    }
    if (best[static_cast<std::size_t>(to)] == kUnreached) return {};
    std::vector<int> route;
    // For a route from a point to itself the loop does not run and only that point is returned.
    for (int v = to; v != from; v = previous[static_cast<std::size_t>(v)]) route.push_back(v);
    route.push_back(from);
    std::reverse(route.begin(), route.end());
    return route;
}

float RouteLength(const map::LaneGraph& graph, const std::vector<int>& route) {
    float total = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        total += glm::distance(graph.points[static_cast<std::size_t>(route[i - 1])].pos,
                               graph.points[static_cast<std::size_t>(route[i])].pos);
    return total;
}

}  // namespace content::autopilot
