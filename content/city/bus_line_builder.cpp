// The city's bus lines, derived from the lane graph, on the lanes a 12 m bus can drive (no turning
// round at dead ends): one loop from the first terminal through every stop and terminal it can
// reach (the nearest one next, as the crow flies) back to where it began; where the roads make no
// loop (a road between two other maps), a line each way from where a road enters the map through
// the stops on its way to where a road leaves it. A line's AI buses stand spread along it, each
// starting at its own stretch.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/autopilot/route_planner.h"
#include "content/city/city_objects.h"
#include "content/city/city_parts.h"
#include "content/models/textures.h"
#include "content/traffic/ai_bus.h"
#include "platform/vehicle.h"
#include "traffic/bus_line_keeper.h"
#include "traffic/route_restart.h"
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

// The line's lane points from `start` through the nearest stop it can reach next, and so on; back
// to `start` when `close` (a stop from which there is no way back is left off), else on to the
// nearest lane end where the road leaves the map. Empty when the stops make no such line.
std::vector<int> PlanLine(const CityContext& ctx, const std::vector<int>& stops, int start, bool close,
                          const std::vector<int>& exits) {
    std::vector<int> order{start};
    std::vector<std::vector<int>> legs;
    std::vector<char> visited(stops.size(), 0);
    for (std::size_t i = 0; i < stops.size(); ++i) visited[i] = stops[i] == start;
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
    if (close) {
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
    } else {
        std::vector<int> out;
        for (int e : exits) {
            std::vector<int> leg = Leg(ctx, order.back(), e);
            if (!leg.empty() && (out.empty() || leg.size() < out.size())) out = std::move(leg);
        }
        if (out.empty() || legs.empty()) return {};
        legs.push_back(std::move(out));
    }
    std::vector<int> line;
    for (const std::vector<int>& leg : legs)
        for (std::size_t i = line.empty() ? 0 : 1; i < leg.size(); ++i) line.push_back(leg[i]);
    if (close && line.size() > 1 && line.back() == line.front()) line.pop_back();
    return line;
}

bool IsEntry(const CityContext& ctx, int node) {
    return ctx.net.RoadsAt(node).size() == 1 ||
           !ctx.data.nodes[static_cast<std::size_t>(node)].border.empty();
}

Vec3 PointAt(const CityContext& ctx, int i) {
    return At(ctx.lanes.points[static_cast<std::size_t>(i)].pos);
}

}  // namespace

namespace {

// A line's buses wear one livery (they draw instanced), one other than the player's own at the start.
int LineLivery(int line) {
    return 1 + (line * 4 + 3) % (models::kLiveryCount - 1);
}

// The line's buses, spread along it (how many it placed); on an open line each comes back at the
// start past the end.
int PlaceBuses(CityContext& ctx, const std::string& name, const std::vector<int>& points, bool loop,
               int firstBus, int livery) {
    engine::GameObject* line = Child(ctx.world, ctx.traffic, name);
    auto* route = line->AddComponent<vehicle::AIRoute>();
    route->loop = loop;
    auto* keeper = line->AddComponent<BusLineKeeper>();
    std::vector<float> along{0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        route->points.push_back(ctx.laneWaypoints[static_cast<std::size_t>(points[i])]->gameObject());
        if (i > 0)
            along.push_back(along.back() +
                            glm::distance(PointAt(ctx, points[i - 1]), PointAt(ctx, points[i])));
    }
    const float length =
        along.back() +
        (loop ? glm::distance(PointAt(ctx, points.back()), PointAt(ctx, points.front())) : 0.0f);

    std::vector<Vec3> keepClear;
    for (const map::Placement* p : ctx.data.OfKind(map::PlacementKind::Spawn))
        keepClear.push_back(At(ctx.net.PlacementPose(*p).pos));
    const int buses = std::clamp(static_cast<int>(length / kBusEvery), loop ? kMinBuses : 1, kMaxBuses);
    std::size_t at = 0;
    int placed = 0;
    for (int b = 0; b < buses; ++b) {
        // The first point at or past this bus's share of the line, clear of the player's start and of
        // junction curves (a bus starts on a straight lane).
        const float want = length * static_cast<float>(b) / static_cast<float>(buses);
        while (at < points.size() && along[at] < want) ++at;
        std::size_t i = at;
        auto clear = [&](std::size_t k) {
            const map::LanePoint& p = ctx.lanes.points[static_cast<std::size_t>(points[k])];
            if (p.road < 0) return false;
            for (const Vec3& c : keepClear)
                if (glm::distance(c, At(p.pos)) < kClearOfSpawn) return false;
            return true;
        };
        while (i < points.size() && !clear(i)) ++i;
        if (i + 1 >= points.size()) break;
        const Vec3 pos = PointAt(ctx, points[i]);
        const Vec3 heading = PointAt(ctx, points[i + 1]) - pos;
        traffic::AIBusOptions options;
        options.livery = livery;
        ZolvikBusAI* ai = traffic::BuildAIBus(ctx.world, line, route, static_cast<int>(i + 1),
                                              pos + Vec3{0, 0.05f, 0}, heading, options);
        ai->go().name = fmt::format("AIBus {}", firstBus + b + 1);
        if (!loop) ai->go().AddComponent<RouteRestart>()->driver = ai;
        keeper->buses.push_back(ai->gameObject());
        at = i + 1;
        ++placed;
    }
    return placed;
}

}  // namespace

void BuildBusLines(CityContext& ctx) {
    const std::vector<int> stops = StopPoints(ctx);
    if (stops.size() < 2) return;
    // A loop through the city where its roads make one.
    if (const std::vector<int> loop = PlanLine(ctx, stops, stops.front(), true, {}); !loop.empty()) {
        PlaceBuses(ctx, "BusLine 1", loop, true, 0, LineLivery(0));
        return;
    }
    // Else a line each way along the roads that leave the map, from one end to another.
    std::vector<int> entries, exits;
    for (const map::LaneRun& run : ctx.lanes.lanes) {
        if (run.lane != 0 || run.points.empty()) continue;
        const int from = run.forward ? ctx.net.FromNode(run.road) : ctx.net.ToNode(run.road);
        const int to = run.forward ? ctx.net.ToNode(run.road) : ctx.net.FromNode(run.road);
        if (IsEntry(ctx, from)) entries.push_back(run.points.front());
        if (IsEntry(ctx, to)) exits.push_back(run.points.back());
    }
    int made = 0, lines = 0;
    for (int entry : entries) {
        const std::vector<int> line = PlanLine(ctx, stops, entry, false, exits);
        if (line.size() < 2) continue;
        ++lines;
        made += PlaceBuses(ctx, fmt::format("BusLine {}", lines), line, false, made, LineLivery(lines - 1));
    }
}

}  // namespace content::city
