/*
 * Turns road networks into a directed graph of lane points and answers route queries on it.
 * BuildLaneGraph first lays a chain of points along each lane and files both lane ends under the
 * junction they touch, then adds links between neighbouring lanes, and last joins incoming to
 * outgoing lanes with curves. Points refer to each other by index into `points`, so the vector can
 * grow while building, but reordering or erasing points would break the links, the lane runs and
 * routes already handed out. The queries only read the graph; Route follows the links forwards and
 * CanReach follows them backwards.
 */
#include "content/map/lane_graph.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <string>

namespace content::map {

namespace {

// A point of a lane offset from the centre line; at a bend of the centre line the offset follows the
// mitre, so that the lane stays parallel on both sides of the bend.
Vec2 OffsetPoint(const Polyline& pl, float s, float lateral) {
    // Only inner points can be bends, so the two end points use the plain offset below. A sample
    // counts as a bend when it lies within 1 cm of it along the line.
    for (std::size_t i = 1; i + 1 < pl.points.size(); ++i) {
        if (std::fabs(pl.cumulative[i] - s) > 0.01f) continue;
        const Vec2 d0 = glm::normalize(pl.points[i] - pl.points[i - 1]);
        const Vec2 d1 = glm::normalize(pl.points[i + 1] - pl.points[i]);
        Vec2 n = LeftOf(d0) + LeftOf(d1);
        const float len = glm::length(n);
        // The two normals cancel out when the line doubles back on itself, which leaves no mitre
        // direction to normalize.
        if (len < 1e-3f) break;
        n /= len;
        // This is the cosine of half the bend angle. At a 90 degree bend it is about 0.71, so a
        // lateral offset of 3 m becomes 4.24 m along the mitre. The floor of 0.3 limits the
        // stretch at sharp bends to about 3.3 times the offset.
        const float c = std::max(glm::dot(n, LeftOf(d0)), 0.3f);
        return pl.points[i] + n * (lateral / c);
    }
    return pl.At(s) + LeftOf(pl.Direction(s)) * lateral;
}

// Distances at which a lane gets points: even steps no longer than `spacing`, plus every bend.
std::vector<float> Samples(const Polyline& pl, float s0, float s1, float spacing) {
    std::vector<float> out;
    const float len = s1 - s0;
    // A stretch of 100 m with a spacing of 12 gives ceil(8.33) = 9 steps of about 11.1 m. At least
    // one step is made, so both ends are sampled even on a short stretch.
    const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    for (int i = 0; i <= n; ++i) out.push_back(s0 + len * static_cast<float>(i) / static_cast<float>(n));
    for (std::size_t i = 1; i + 1 < pl.cumulative.size(); ++i)
        if (pl.cumulative[i] > s0 + 1 && pl.cumulative[i] < s1 - 1) out.push_back(pl.cumulative[i]);
    // Bends were appended after the even steps, and the thinning below compares each sample only
    // with the last one kept, so it needs them in rising order.
    std::sort(out.begin(), out.end());
    std::vector<float> kept;
    for (float s : out) {
        if (!kept.empty() && s - kept.back() < 2.0f) {
            if (s == s1) kept.back() = s;  // keep the exact end
            continue;
        }
        kept.push_back(s);
    }
    return kept;
}

// For unit vectors this is the sine of the angle from a to b, positive when b lies
// counter-clockwise of a.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

enum class Turn { Left, Straight, Right, Back };

// Both directions must be unit vectors, so that the thresholds stand for angles: more than 30
// degrees to a side is a turn, and less than about 45 degrees from a full reversal is Back. Back
// is tested first because a change of 140 degrees has a sine of 0.64 and would otherwise count as
// Left.
Turn Classify(Vec2 in, Vec2 out) {
    const float c = Cross(in, out), d = glm::dot(in, out);
    if (d < -0.7f && std::fabs(c) < 0.7f) return Turn::Back;
    if (c > 0.5f) return Turn::Left;  // counter-clockwise seen from above: to the left
    if (c < -0.5f) return Turn::Right;
    return Turn::Straight;
}

// One end of a lane at a junction. The map and road are kept so that a lane can be told apart from
// those that lead back along its own road.
struct End {
    int lane;  // index into graph.lanes
    int mapIndex, road;
};

}  // namespace

// The returned pointer refers into `lanes` and is valid only until that vector changes.
const LaneRun* LaneGraph::FindLane(int map, int road, bool forward, int lane) const {
    for (auto& l : lanes)
        if (l.map == map && l.road == road && l.forward == forward && l.lane == lane) return &l;
    return nullptr;
}

// Here s is measured from the road's first node in both directions of travel, as BuildLaneGraph
// stores it. Points of junction curves are not considered, since a lane run doesn't list them, and
// of two equally near points the first in travel order wins.
int LaneGraph::PointOnLane(int map, int road, bool forward, int lane, float s) const {
    const LaneRun* run = FindLane(map, road, forward, lane);
    if (!run) return -1;
    int best = -1;
    float bestD = 1e30f;
    for (int i : run->points) {
        const float d = std::fabs(points[static_cast<std::size_t>(i)].s - s);
        if (d < bestD) bestD = d, best = i;
    }
    return best;
}

// Compares straight-line distances over the whole graph, junction curves included. Returns -1 when
// the graph is empty or when no point passes the heading test, however close the others are.
int LaneGraph::NearestPoint(Vec2 p, Vec2 heading) const {
    const bool useHeading = glm::length(heading) > 1e-4f;
    const Vec2 h = useHeading ? glm::normalize(heading) : Vec2{0.0f};
    int best = -1;
    float bestD = 1e30f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Without this test a position near the middle of a road could snap to a lane of the
        // oncoming side.
        if (useHeading && glm::dot(points[i].dir, h) < 0.5f) continue;
        const float d = glm::distance(points[i].pos, p);
        if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return best;
}

// Dijkstra's search with the straight distance between linked points as the cost. An index out of
// range gives an empty route, and equal ends give a route of that single point.
std::vector<int> LaneGraph::Route(int from, int to) const {
    const std::size_t n = points.size();
    if (from < 0 || to < 0 || static_cast<std::size_t>(from) >= n || static_cast<std::size_t>(to) >= n)
        return {};
    std::vector<float> dist(n, 1e30f);
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    // With std::greater the queue yields the smallest distance first; the distance is the first
    // member of the pair because pairs compare by it first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[static_cast<std::size_t>(from)] = 0;
    open.emplace(0.0f, from);
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        // A point is queued again whenever a shorter way to it is found, and its older entries
        // stay in the queue. They are recognised here by their larger distance.
        if (d > dist[static_cast<std::size_t>(u)]) continue;
        // Costs are never negative, so the distance of a point taken from the queue is final and
        // the search can stop.
        if (u == to) break;
        const LanePoint& pu = points[static_cast<std::size_t>(u)];
        for (int v : pu.next) {
            const float nd = d + glm::distance(pu.pos, points[static_cast<std::size_t>(v)].pos);
            if (nd < dist[static_cast<std::size_t>(v)]) {
                dist[static_cast<std::size_t>(v)] = nd;
                prev[static_cast<std::size_t>(v)] = u;
                open.emplace(nd, v);
            }
        }
    }
    // Without a predecessor the target was never reached. The start has none either, hence the
    // separate check for equal ends.
    if (from != to && prev[static_cast<std::size_t>(to)] < 0) return {};
    std::vector<int> route;
    for (int v = to; v >= 0; v = prev[static_cast<std::size_t>(v)]) {
        route.push_back(v);
        if (v == from) break;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

// Gives 0 for an empty route as well as for a single point, so a caller has to test for an empty
// route to tell "no way" from "already there".
float LaneGraph::RouteLength(const std::vector<int>& route) const {
    float total = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        total += glm::distance(points[static_cast<std::size_t>(route[i - 1])].pos,
                               points[static_cast<std::size_t>(route[i])].pos);
    return total;
}

// Reverses all links once and floods back from the targets, which costs one pass over the graph
// instead of a route search per point. The targets themselves count as reachable. Negative
// indexes, as PointOnLane returns for a missing lane, are skipped; the others must lie within
// `points`.
std::vector<char> LaneGraph::CanReach(const std::vector<int>& targets) const {
    std::vector<std::vector<int>> back(points.size());
    for (std::size_t u = 0; u < points.size(); ++u)
        for (int v : points[u].next) back[static_cast<std::size_t>(v)].push_back(static_cast<int>(u));
    std::vector<char> seen(points.size(), 0);
    std::vector<int> stack;
    for (int t : targets)
        if (t >= 0 && !seen[static_cast<std::size_t>(t)])
            seen[static_cast<std::size_t>(t)] = 1, stack.push_back(t);
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        // Points are marked when pushed, not when popped, so each enters the stack at most once
        // and loops in the graph end.
        for (int u : back[static_cast<std::size_t>(v)])
            if (!seen[static_cast<std::size_t>(u)]) seen[static_cast<std::size_t>(u)] = 1, stack.push_back(u);
    }
    return seen;
}

LaneGraph BuildLaneGraph(const std::vector<const RoadNetwork*>& networks, float spacing) {
    LaneGraph g;
    // Lane ends grouped by the junction they meet at. Border nodes are matched across maps by position.
    std::map<std::string, std::pair<std::vector<End>, std::vector<End>>> junctions;  // incoming, outgoing
    std::map<std::string, bool> isBorder;
    // Ordinary nodes get a key per map, such as "0:7", so equal node indexes of two maps stay
    // apart. Border nodes use their position rounded to whole metres instead, so the maps must
    // place a shared node at the same rounded coordinates to be joined.
    auto keyOf = [&](int m, int node) {
        const Node& n = networks[static_cast<std::size_t>(m)]->map().nodes[static_cast<std::size_t>(node)];
        if (!n.border.empty()) return fmt::format("border {:.0f},{:.0f}", n.pos.x, n.pos.y);
        return fmt::format("{}:{}", m, node);
    };

    for (std::size_t m = 0; m < networks.size(); ++m) {
        const RoadNetwork& net = *networks[m];
        for (int r = 0; r < net.RoadCount(); ++r) {
            const Polyline& pl = net.path(r);
            // The trims leave a gap at each junction, which the curves built at the end fill. A
            // road with less than 1 m left between them gets no lanes at all.
            const float s0 = net.TrimStart(r), s1 = pl.Length() - net.TrimEnd(r);
            if (s1 - s0 < 1.0f) continue;
            const std::vector<float> samples = Samples(pl, s0, s1, spacing);
            for (bool fwd : {true, false}) {
                for (int lane = 0; lane < net.Lanes(r, fwd); ++lane) {
                    LaneRun run{static_cast<int>(m), r, fwd, lane, {}};
                    const float lat = net.LaneOffset(r, fwd, lane);
                    for (std::size_t k = 0; k < samples.size(); ++k) {
                        // Backward lanes take the samples from the far end, so the points of a run
                        // are in travel order while s still counts from the first node: samples 0,
                        // 10, 20 give s = 20, 10, 0.
                        const float s = fwd ? samples[k] : samples[samples.size() - 1 - k];
                        LanePoint p;
                        p.pos = OffsetPoint(pl, s, lat);
                        p.dir = fwd ? pl.Direction(s) : -pl.Direction(s);
                        p.map = static_cast<int>(m);
                        p.road = r;
                        p.forward = fwd;
                        p.lane = lane;
                        p.s = s;
                        // The current size of `points` is the index the new point will get, so the
                        // link has to be made before the point is pushed.
                        if (!run.points.empty())
                            g.points[static_cast<std::size_t>(run.points.back())].next.push_back(
                                static_cast<int>(g.points.size()));
                        run.points.push_back(static_cast<int>(g.points.size()));
                        g.points.push_back(std::move(p));
                    }
                    // Travel direction decides where the lane starts and ends.
                    const int startNode = fwd ? net.FromNode(r) : net.ToNode(r);
                    const int endNode = fwd ? net.ToNode(r) : net.FromNode(r);
                    const End e{static_cast<int>(g.lanes.size()), static_cast<int>(m), r};
                    const std::string ks = keyOf(static_cast<int>(m), startNode),
                                      ke = keyOf(static_cast<int>(m), endNode);
                    // A lane comes into the junction where its travel ends and goes out of the one
                    // where it starts.
                    junctions[ke].first.push_back(e);
                    junctions[ks].second.push_back(e);
                    isBorder[ks] = ks.starts_with("border");
                    isBorder[ke] = ke.starts_with("border");
                    g.lanes.push_back(std::move(run));
                }
            }
        }
    }

    // Lane changes: shortly after each junction, every 8 points and once more shortly before the next
    // junction, a lane may move over to its neighbours (sparse, so that drivers who pick successors
    // at random seldom weave).
    for (std::size_t i = 0; i < g.lanes.size(); ++i)
        for (std::size_t j = 0; j < g.lanes.size(); ++j) {
            const LaneRun& a = g.lanes[i];
            const LaneRun& b = g.lanes[j];
            if (a.map != b.map || a.road != b.road || a.forward != b.forward ||
                std::abs(a.lane - b.lane) != 1)
                continue;
            const std::size_t n = std::min(a.points.size(), b.points.size());
            // The link runs diagonally to the point two places further on in the neighbouring
            // lane, so a vehicle moves forward while it changes over. Since each pair of lanes is
            // visited in both orders, changes exist both ways.
            auto change = [&](std::size_t k) {
                g.points[static_cast<std::size_t>(a.points[k])].next.push_back(b.points[k + 2]);
            };
            std::size_t k = 1;
            // The bound keeps k + 2 short of the neighbour's last point. With 20 points the
            // changes start at k = 1 and 9, and the loop leaves k at 17.
            for (; k + 3 < n; k += 8) change(k);
            // Adds the late change only if it starts more than 3 points after the previous one:
            // with 20 points 14 > 12 holds, with 16 points 10 > 12 does not. Testing n >= 8 first
            // keeps the unsigned subtractions from wrapping round.
            if (n >= 8 && n - 6 > k - 8 + 3) change(n - 6);
        }

    // Links two points by a cubic Bezier curve that leaves along the first direction and arrives
    // along the second.
    auto connect = [&](int fromPoint, int toPoint, int m, int node, bool uTurn) {
        // Both points are copied because the pushes below may reallocate `points`, which would
        // leave references dangling.
        const LanePoint a = g.points[static_cast<std::size_t>(fromPoint)];
        const LanePoint b = g.points[static_cast<std::size_t>(toPoint)];
        const float dist = glm::distance(a.pos, b.pos);
        // On a U-turn the two lanes can lie close together, and a third of the gap would give a
        // very tight curve. A handle of at least 4 m makes it swing out ahead first.
        const float k = uTurn ? std::max(dist, 4.0f) : dist / 3.0f;
        const Vec2 c1 = a.pos + a.dir * k, c2 = b.pos - b.dir * k;
        // Roughly one point per 5 m: a gap of 18 m gives round(3.6) = 4 inner points at t = 0.2 to
        // 0.8. There is at least one, so every junction link has a point that carries the node.
        const int inner = std::clamp(static_cast<int>(std::round(dist / 5.0f)), 1, 6) + (uTurn ? 2 : 0);
        int prev = fromPoint;
        for (int i = 1; i <= inner; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(inner + 1), u = 1 - t;
            LanePoint p;
            p.pos = u * u * u * a.pos + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * b.pos;
            // The derivative of the curve gives the direction of travel. Where it vanishes the
            // entry direction is used, since normalizing zero would yield NaN.
            const Vec2 d = 3 * u * u * (c1 - a.pos) + 6 * u * t * (c2 - c1) + 3 * t * t * (b.pos - c2);
            p.dir = glm::length(d) > 1e-4f ? glm::normalize(d) : a.dir;
            p.map = m;
            p.node = node;
            p.forward = b.forward;
            p.lane = b.lane;
            g.points[static_cast<std::size_t>(prev)].next.push_back(static_cast<int>(g.points.size()));
            prev = static_cast<int>(g.points.size());
            g.points.push_back(std::move(p));
        }
        g.points[static_cast<std::size_t>(prev)].next.push_back(toPoint);
    };

    for (auto& [key, ends] : junctions) {
        auto& [incoming, outgoing] = ends;
        for (const End& in : incoming) {
            const LaneRun& a = g.lanes[static_cast<std::size_t>(in.lane)];
            const int aLanes = networks[static_cast<std::size_t>(in.mapIndex)]->Lanes(a.road, a.forward);
            // This reference and bStart below point into `points`, so they may be used only before
            // connect is called for this lane.
            const LanePoint& aEnd = g.points[static_cast<std::size_t>(a.points.back())];
            // The roads one can drive on into; a dead end (not a border) turns back.
            std::vector<const End*> options;
            for (const End& out : outgoing)
                if (out.mapIndex != in.mapIndex || out.road != in.road) options.push_back(&out);
            // At a border without a neighbouring map the lane simply ends, with no successor.
            const bool deadEnd = options.empty() && !isBorder[key];
            if (deadEnd)
                for (const End& out : outgoing) options.push_back(&out);
            struct Link {
                int lane;
                bool uTurn;
            };
            std::vector<Link> links;
            std::vector<Link> fallback;
            for (const End* out : options) {
                const LaneRun& b = g.lanes[static_cast<std::size_t>(out->lane)];
                const int bLanes =
                    networks[static_cast<std::size_t>(out->mapIndex)]->Lanes(b.road, b.forward);
                const LanePoint& bStart = g.points[static_cast<std::size_t>(b.points.front())];
                const Turn turn = deadEnd ? Turn::Back : Classify(aEnd.dir, bStart.dir);
                // Going straight keeps the lane number, capped to what the next road has: lane 2
                // entering a road of two lanes continues in lane 1.
                int wanted = std::min(a.lane, bLanes - 1);
                bool allowed = true;
                // Lane 0 is the kerb lane. A left turn joins kerb lane to kerb lane, a right or
                // U-turn innermost to innermost, so paths turning from neighbouring lanes don't
                // cross.
                if (turn == Turn::Left) allowed = a.lane == 0, wanted = 0;
                if (turn == Turn::Right || turn == Turn::Back)
                    allowed = a.lane == aLanes - 1, wanted = bLanes - 1;
                // Collected whatever the turn, for lanes that the rules leave without an exit. The
                // middle one of three lanes at a T-junction may turn neither left nor right, and
                // would otherwise be a dead end for vehicles.
                if (b.lane == std::min(a.lane, bLanes - 1))
                    fallback.push_back({out->lane, turn == Turn::Back});
                if (allowed && b.lane == wanted) links.push_back({out->lane, turn == Turn::Back});
            }
            if (links.empty()) links = fallback;
            const RoadNetwork& net = *networks[static_cast<std::size_t>(in.mapIndex)];
            // A border junction belongs to several maps, each with its own node numbers, so its
            // curve points carry no node.
            const int node =
                key.starts_with("border") ? -1 : (a.forward ? net.ToNode(a.road) : net.FromNode(a.road));
            for (const Link& l : links)
                connect(a.points.back(), g.lanes[static_cast<std::size_t>(l.lane)].points.front(), a.map,
                        node, l.uTurn);
        }
    }
    return g;
}

}  // namespace content::map
