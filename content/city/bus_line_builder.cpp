// The city's bus lines, derived from the lane graph: one loop from the first terminal through every
// stop and terminal it can reach (the nearest one next, as the crow flies), back to where it began,
// on the lanes a 12 m bus can drive (no turning round at dead ends). The line's AI buses stand
// spread along it, each starting at its own stretch, and drive the loop for the whole visit.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/autopilot/route_planner.h"
#include "content/city/city_objects.h"
#include "content/city/city_parts.h"
#include "content/models/textures.h"
#include "content/traffic/ai_bus.h"
#include "platform/vehicle.h"
#include "traffic/waypoint.h"
#include "traffic/zolvik_bus_ai.h"

namespace content::city {

namespace {

constexpr float kSharpestTurn = 150;  // degrees: a bus cannot take the turn-round curves
constexpr int kCandidates = 4;        // nearest unvisited stops tried from each stop
constexpr float kBusEvery = 1500;     // m of line per bus
constexpr int kMinBuses = 2, kMaxBuses = 5;
constexpr float kClearOfSpawn = 60;  // m kept free round the player's starting place

// The lane point at or just beyond each terminal and stop (terminals first), so that its volume
// lies on the way.
std::vector<int> StopPoints(const CityContext& ctx) {
    std::vector<int> points;
    for (const auto kind : {map::PlacementKind::Terminal, map::PlacementKind::Stop})
        for (const map::Placement* p : ctx.data.OfKind(kind)) {
            const map::MapPose pose = ctx.net.PlacementPose(*p);
            int i = ctx.lanes.NearestPoint(pose.pos, pose.dir);
            if (i < 0) continue;
            const map::LanePoint& lp = ctx.lanes.points[static_cast<std::size_t>(i)];
            if (glm::dot(pose.pos - lp.pos, lp.dir) > 0.01f && lp.next.size() == 1) i = lp.next.front();
            if (std::find(points.begin(), points.end(), i) == points.end()) points.push_back(i);
        }
    return points;
}

std::vector<int> Leg(const CityContext& ctx, int from, int to) {
    return autopilot::PlanRoute(ctx.lanes, from, to, autopilot::RouteRules{kSharpestTurn});
}

// The loop's lane points; empty when the stops do not make one.
std::vector<int> PlanLoop(const CityContext& ctx, const std::vector<int>& stops) {
    if (stops.size() < 2) return {};
    std::vector<int> order{stops.front()};
    std::vector<std::vector<int>> legs;
    std::vector<char> visited(stops.size(), 0);
    visited[0] = 1;
    for (;;) {
        const map::Vec2 at = ctx.lanes.points[static_cast<std::size_t>(order.back())].pos;
        std::vector<std::size_t> next;
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (!visited[i]) next.push_back(i);
        if (next.empty()) break;
        auto distance = [&](std::size_t i) {
            return glm::distance(at, ctx.lanes.points[static_cast<std::size_t>(stops[i])].pos);
        };
        std::sort(next.begin(), next.end(), [&](std::size_t a, std::size_t b) {
            return distance(a) != distance(b) ? distance(a) < distance(b) : a < b;
        });
        bool moved = false;
        for (std::size_t k = 0; k < next.size() && k < kCandidates && !moved; ++k) {
            std::vector<int> leg = Leg(ctx, order.back(), stops[next[k]]);
            if (leg.empty()) continue;
            visited[next[k]] = 1;
            order.push_back(stops[next[k]]);
            legs.push_back(std::move(leg));
            moved = true;
        }
        if (!moved) break;
    }
    // Back to the start; a stop from which there is no way back is left off the line.
    while (!legs.empty()) {
        std::vector<int> home = Leg(ctx, order.back(), order.front());
        if (!home.empty()) {
            legs.push_back(std::move(home));
            break;
        }
        legs.pop_back();
        order.pop_back();
    }
    if (legs.size() < 2) return {};
    std::vector<int> loop;
    for (const std::vector<int>& leg : legs)
        for (std::size_t i = loop.empty() ? 0 : 1; i < leg.size(); ++i) loop.push_back(leg[i]);
    if (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
    return loop;
}

Vec3 PointAt(const CityContext& ctx, int i) {
    return At(ctx.lanes.points[static_cast<std::size_t>(i)].pos);
}

}  // namespace

void BuildBusLines(CityContext& ctx) {
    const std::vector<int> loop = PlanLoop(ctx, StopPoints(ctx));
    if (loop.empty()) return;
    engine::GameObject* line = Child(ctx.world, ctx.traffic, "BusLine 1");
    auto* route = line->AddComponent<vehicle::AIRoute>();
    route->loop = true;
    std::vector<float> along{0};
    for (std::size_t i = 0; i < loop.size(); ++i) {
        route->points.push_back(ctx.laneWaypoints[static_cast<std::size_t>(loop[i])]->gameObject());
        if (i > 0)
            along.push_back(along.back() + glm::distance(PointAt(ctx, loop[i - 1]), PointAt(ctx, loop[i])));
    }
    const float length = along.back() + glm::distance(PointAt(ctx, loop.back()), PointAt(ctx, loop.front()));

    std::vector<Vec3> keepClear;
    for (const map::Placement* p : ctx.data.OfKind(map::PlacementKind::Spawn))
        keepClear.push_back(At(ctx.net.PlacementPose(*p).pos));
    const int buses = std::clamp(static_cast<int>(length / kBusEvery), kMinBuses, kMaxBuses);
    std::size_t at = 0;
    for (int b = 0; b < buses; ++b) {
        // The first point at or past this bus's share of the line, clear of the player's start and of
        // junction curves (a bus starts on a straight lane).
        const float want = length * static_cast<float>(b) / static_cast<float>(buses);
        while (at < loop.size() && along[at] < want) ++at;
        std::size_t i = at;
        auto clear = [&](std::size_t k) {
            const map::LanePoint& p = ctx.lanes.points[static_cast<std::size_t>(loop[k])];
            if (p.road < 0) return false;
            for (const Vec3& c : keepClear)
                if (glm::distance(c, At(p.pos)) < kClearOfSpawn) return false;
            return true;
        };
        while (i < loop.size() && !clear(i)) ++i;
        if (i + 1 >= loop.size()) break;
        const Vec3 pos = PointAt(ctx, loop[i]);
        const Vec3 heading = PointAt(ctx, loop[i + 1]) - pos;
        traffic::AIBusOptions options;
        options.livery = (b * 3 + 1) % models::kLiveryCount;
        engine::GameObject* made = traffic::BuildAIBus(ctx.world, line, route, static_cast<int>(i + 1),
                                                       pos + Vec3{0, 0.05f, 0}, heading, options)
                                       ->gameObject();
        made->name = fmt::format("AIBus {}", b + 1);
        at = i + 1;
    }
}

}  // namespace content::city
