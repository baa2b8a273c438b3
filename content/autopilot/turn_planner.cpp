#include "content/autopilot/turn_planner.h"

#include <algorithm>
#include <cmath>

namespace content::autopilot {

namespace {

constexpr float kPlanMargin = 0.25f;      // m of room the plan keeps between a tyre and the road's edge
constexpr float kInnerRearMargin = 0.4f;  // m for the rear tyre on the inside of the turn
constexpr float kStep = 1.0f;             // m between the points of a planned turn
constexpr float kStraight = 0.985f;       // cosine: how straight a lane must be for a shift along it
constexpr float kMinTurn = 0.26f;         // rad (15°): gentler direction changes keep the lane curve
constexpr float kMaxTurn = 2.6f;          // rad (150°): turning back keeps the lane curve too

Vec2 Left(Vec2 d) {
    return {-d.y, d.x};
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct TurnShape {
    Vec2 entry, dIn, exit, dOut;
    float angle = 0;                 // signed, positive left
    float minStart = 0, maxEnd = 0;  // how far the shift may reach back before `entry` / on past `exit`
};

struct Candidate {
    std::vector<Vec2> points;
    float startAlong = 0, endAlong = 0;  // along the entry line from `entry`, along the exit line from `exit`
    int offRoad = 0;
    float cost = 0;
};

// The rear axle's line through one turn for a given outward shift and arc radius; false when it does
// not fit between the neighbouring turns.
bool Build(const TurnShape& t, float shift, float radius, Candidate& c) {
    const float side = t.angle > 0 ? 1.0f : -1.0f;
    const Vec2 outIn = -side * Left(t.dIn), outOut = -side * Left(t.dOut);
    const Vec2 p1 = t.entry + outIn * shift, p2 = t.exit + outOut * shift;
    const float den = Cross(t.dIn, t.dOut);
    if (std::fabs(den) < 1e-4f) return false;
    const Vec2 corner = p1 + t.dIn * (Cross(p2 - p1, t.dOut) / den);
    const float tangent = radius * std::tan(std::fabs(t.angle) * 0.5f);
    const Vec2 t1 = corner - t.dIn * tangent, t2 = corner + t.dOut * tangent;
    const float along1 = glm::dot(t1 - t.entry, t.dIn), along2 = glm::dot(t2 - t.exit, t.dOut);
    const float blend = std::clamp(6.0f * std::fabs(shift) + 8.0f, 10.0f, 30.0f);
    const float blendIn = std::min(blend, along1 - t.minStart), blendOut = std::min(blend, t.maxEnd - along2);
    if (std::fabs(shift) > 1e-3f && (blendIn < 4.0f || blendOut < 4.0f)) return false;
    if (along1 < t.minStart || along2 > t.maxEnd) return false;

    c.points.clear();
    c.startAlong = along1 - std::max(blendIn, 0.0f);
    c.endAlong = along2 + std::max(blendOut, 0.0f);
    for (float a = c.startAlong; a < along1; a += kStep)
        c.points.push_back(t.entry + t.dIn * a +
                           outIn * (shift * Smooth((a - c.startAlong) / std::max(blendIn, 1e-3f))));
    const Vec2 centre = t1 + side * Left(t.dIn) * radius;
    const Vec2 r0 = t1 - centre;
    const float start = std::atan2(r0.y, r0.x);
    const int n = std::max(2, static_cast<int>(std::ceil(radius * std::fabs(t.angle) / kStep)));
    for (int i = 0; i < n; ++i) {
        const float a = start + t.angle * static_cast<float>(i) / static_cast<float>(n);
        c.points.push_back(centre + radius * Vec2{std::cos(a), std::sin(a)});
    }
    for (float a = along2; a <= c.endAlong + 1e-3f; a += kStep)
        c.points.push_back(t.exit + t.dOut * a +
                           outOut * (shift * (1 - Smooth((a - along2) / std::max(blendOut, 1e-3f)))));
    return c.points.size() >= 2;
}

// Tyre positions along a rear-axle line that are off the road (with the plan's margin).
// The rear tyre on the inside of the turn (left for a left turn) gets more room: the real bus's rear
// slips a little inwards of the line its axle is steered along.
int CountOffRoad(const std::vector<Vec2>& line, float angle, const map::RoadNetwork& net,
                 const BusGeometry& bus) {
    int off = 0;
    const float innerLeft = angle > 0 ? kInnerRearMargin : kPlanMargin;
    const float innerRight = angle > 0 ? kPlanMargin : kInnerRearMargin;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 d = line[i + 1] - line[i];
        const float len = glm::length(d);
        if (len < 1e-4f) continue;
        const Vec2 h = d / len, l = Left(h) * bus.halfTrack;
        const Vec2 rear = line[i], front = line[i] + h * bus.wheelbase;
        if (!net.OnCarriageway(rear + l, -innerLeft)) ++off;
        if (!net.OnCarriageway(rear - l, -innerRight)) ++off;
        for (const Vec2& w : {front + l, front - l})
            if (!net.OnCarriageway(w, -kPlanMargin)) ++off;
    }
    return off;
}

const map::LanePoint& At(const map::LaneGraph& g, int i) {
    return g.points[static_cast<std::size_t>(i)];
}

bool SameLane(const map::LanePoint& a, const map::LanePoint& b) {
    return a.road >= 0 && a.map == b.map && a.road == b.road && a.forward == b.forward && a.lane == b.lane;
}

}  // namespace

TurnPlan PlanTurns(const map::LaneGraph& graph, const std::vector<int>& route, const std::vector<Vec2>& lane,
                   std::size_t routeStart, const std::vector<const map::RoadNetwork*>& networks,
                   const BusGeometry& bus) {
    TurnPlan plan;
    std::vector<float> cum(lane.size(), 0.0f);
    for (std::size_t i = 1; i < lane.size(); ++i) cum[i] = cum[i - 1] + glm::distance(lane[i - 1], lane[i]);

    std::size_t copied = 0;  // lane points up to here are in plan.line (or replaced)
    const int n = static_cast<int>(route.size());
    Candidate best, c;
    int i = 1;
    while (i < n) {
        // A corner: a run of junction points between two road points, or a bend of a road's lane.
        int a = 0, b = 0;  // the corner lies between the points a-1 and b+1
        const map::LanePoint& here = At(graph, route[static_cast<std::size_t>(i)]);
        const map::LanePoint& before = At(graph, route[static_cast<std::size_t>(i - 1)]);
        if (here.road < 0) {
            a = i;
            while (i < n && At(graph, route[static_cast<std::size_t>(i)]).road < 0) ++i;
            b = i - 1;
            if (b + 1 >= n || before.road < 0) continue;
        } else if (SameLane(here, before) && glm::dot(here.dir, before.dir) < std::cos(kMinTurn)) {
            a = i;
            b = i - 1;
            ++i;
        } else {
            ++i;
            continue;
        }
        const map::LanePoint& in = At(graph, route[static_cast<std::size_t>(a - 1)]);
        const map::LanePoint& out = At(graph, route[static_cast<std::size_t>(b + 1)]);
        const auto netIndex = static_cast<std::size_t>(in.map);
        if (netIndex >= networks.size() || !networks[netIndex]) continue;
        const map::RoadNetwork& net = *networks[netIndex];

        TurnShape t;
        t.entry = lane[routeStart + static_cast<std::size_t>(a - 1)];
        t.exit = lane[routeStart + static_cast<std::size_t>(b + 1)];
        t.dIn = in.dir;
        t.dOut = out.dir;
        t.angle = std::atan2(Cross(t.dIn, t.dOut), glm::dot(t.dIn, t.dOut));
        if (std::fabs(t.angle) < kMinTurn || std::fabs(t.angle) > kMaxTurn) continue;
        // How far the lanes run straight on either side, not reaching back over the previous turn.
        int back = a - 1;
        while (back > 0 && routeStart + static_cast<std::size_t>(back - 1) >= copied &&
               SameLane(At(graph, route[static_cast<std::size_t>(back - 1)]), in) &&
               glm::dot(At(graph, route[static_cast<std::size_t>(back - 1)]).dir, t.dIn) > kStraight)
            --back;
        int ahead = b + 1;
        while (ahead + 1 < n && SameLane(At(graph, route[static_cast<std::size_t>(ahead + 1)]), out) &&
               glm::dot(At(graph, route[static_cast<std::size_t>(ahead + 1)]).dir, t.dOut) > kStraight)
            ++ahead;
        // Leave half of the straight after the turn to whatever comes next.
        t.minStart = glm::dot(lane[routeStart + static_cast<std::size_t>(back)] - t.entry, t.dIn);
        t.maxEnd = 0.5f * glm::dot(lane[routeStart + static_cast<std::size_t>(ahead)] - t.exit, t.dOut);

        // The radius the lane curve itself has, and the tightest the bus may take.
        const float den = Cross(t.dIn, t.dOut);
        const float reach = Cross(t.exit - t.entry, t.dOut) / den;  // entry to the lanes' crossing
        const float laneRadius = std::max(reach, 0.0f) / std::tan(std::fabs(t.angle) * 0.5f);
        const float preferred = std::max(bus.minimumRadius, laneRadius);
        bool found = false;
        for (float radius :
             {preferred, bus.minimumRadius, bus.minimumRadius * 1.3f, bus.minimumRadius * 1.7f}) {
            if (radius < bus.minimumRadius) continue;
            for (float shift = -1.5f; shift <= 3.01f; shift += 0.25f) {
                if (!Build(t, shift, radius, c)) continue;
                c.offRoad = CountOffRoad(c.points, t.angle, net, bus);
                c.cost = static_cast<float>(c.offRoad) * 100.0f + std::fabs(shift) * 2.0f +
                         std::fabs(radius - preferred) * 0.1f;
                if (!found || c.cost < best.cost) std::swap(best, c), found = true;
            }
        }
        if (!found) continue;

        // Splice: the lane up to where the shift begins, the turn, then on from where it ends.
        std::size_t k0 = routeStart + static_cast<std::size_t>(a - 1);
        while (k0 > copied && glm::dot(lane[k0 - 1] - t.entry, t.dIn) >= best.startAlong) --k0;
        std::size_t k1 = routeStart + static_cast<std::size_t>(b + 1);
        while (k1 + 1 < lane.size() && glm::dot(lane[k1] - t.exit, t.dOut) <= best.endAlong) ++k1;
        for (std::size_t k = copied; k < k0; ++k) plan.line.push_back(lane[k]);
        plan.line.insert(plan.line.end(), best.points.begin(), best.points.end());
        copied = k1;
        const float from = cum[routeStart + static_cast<std::size_t>(a - 1)] + best.startAlong;
        const float to = cum[routeStart + static_cast<std::size_t>(b + 1)] + best.endAlong;
        plan.manoeuvres.push_back({from, to});
        ++plan.turnsPlanned;
        if (best.offRoad > 0) ++plan.turnsOffRoad;
    }
    for (std::size_t k = copied; k < lane.size(); ++k) plan.line.push_back(lane[k]);
    return plan;
}

}  // namespace content::autopilot
