// The traffic's scene data in a city, derived from the lane graph:
// - a one-shot spawner (AISpawner) across each road every 300 m and at the spawn point, which the
//   bus's arrival sets off
//   on the lane points 60 to 110 m ahead of and behind it, in both directions, and one raycasting
//   light car (SimpleAI) there too;
// - a crowd area (CrowdArea) at each map entry (a lane leaving a dead end or a border node) and in
//   the kerb lane 20 m past each terminal, which releases a short line of cars when the bus comes
//   within 90 m;
// - a crowd spawner (AISpawner2) at each terminal, filling three crowd points on the terminal's
//   road when the bus arrives.
// Their volumes hear only the player's bus.
#include <fmt/format.h>

#include <cmath>

#include "content/city/city_objects.h"
#include "content/city/city_parts.h"
#include "content/traffic/traffic_templates.h"
#include "traffic/ai_spawner.h"
#include "traffic/ai_spawner2.h"
#include "traffic/crowd_area.h"
#include "traffic/crowd_point.h"
#include "traffic/simple_ai_spawner.h"
#include "traffic/traffic_layers.h"
#include "traffic/waypoint.h"

namespace content::city {

namespace {

constexpr float kSpawnerSpacing = 300;
constexpr float kSpawnerFirst = 80;
constexpr float kSpawnNear = 60, kSpawnFar = 110;
constexpr float kEntryRadius = 90;
constexpr int kEntryCars = 4;
constexpr float kTerminalExit = 20;
constexpr float kTerminalRadius = 50;
constexpr float kCrowdNear = 30, kCrowdFar = 80;
constexpr int kCrowdPoints = 3;

engine::GameObject* SenseVolume(CityContext& ctx, std::string name, engine::Vec3 at, float radius) {
    engine::GameObject* o = Child(ctx.world, ctx.traffic, std::move(name), at);
    o->layer = ::traffic::kPlayerSenseLayer;
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(radius);
    return o;
}

void RoadSpawners(CityContext& ctx) {
    for (int r = 0; r < ctx.net.RoadCount(); ++r) {
        const map::Polyline& path = ctx.net.path(r);
        const float length = path.Length();
        std::vector<float> places;
        for (float s = kSpawnerFirst; s <= length - kSpawnerFirst; s += kSpawnerSpacing) places.push_back(s);
        // Where a drive begins, too: the bus starts inside that volume and meets traffic at once.
        for (const map::Placement* p : ctx.data.OfKind(map::PlacementKind::Spawn)) {
            int road = -1;
            float at = 0;
            map::Carriageway side{};
            if (ctx.net.Resolve(*p, road, at, side) && road == r) places.push_back(at);
        }
        for (float s : places) {
            std::vector<Waypoint*> spots;
            for (std::size_t i = 0; i < ctx.lanes.points.size(); ++i) {
                const map::LanePoint& p = ctx.lanes.points[i];
                const float d = std::fabs(p.s - s);
                if (p.road == r && d >= kSpawnNear && d <= kSpawnFar && !p.next.empty())
                    spots.push_back(ctx.laneWaypoints[i]);
            }
            if (spots.empty()) continue;
            const float width = 2 * ctx.net.HalfWidth(r) + 2;
            engine::GameObject* o =
                TriggerBox(ctx.world, ctx.traffic, fmt::format("AISpawner {} {:.0f}", ctx.net.road(r).id, s),
                           At(path.At(s)), {width, 5, 8}, 0);
            o->localRotation = FacingRotation(path.Direction(s));
            o->layer = ::traffic::kPlayerSenseLayer;
            auto* spawner = o->AddComponent<AISpawner>();
            spawner->wp = std::move(spots);
            spawner->mask = 1u << ::traffic::kTrafficLayer | 1u << ::traffic::kPlayerLayer;
            spawner->OnPlayerEnter.AddBound([spawner] { spawner->Spawn(); });
            // Beside the wheeled traffic, one raycasting light car on the same spots.
            auto* light = o->AddComponent<SimpleAISpawner>();
            light->wp = spawner->wp;
            light->cars = ::content::traffic::LightCarTemplates();
            light->mask = spawner->mask;
            light->playerMask = 1u << ::traffic::kPlayerLayer;
            light->OnPlayerEnter.AddBound([light] { light->Spawn(); });
        }
    }
}

bool IsEntry(const CityContext& ctx, int node) {
    const map::MapData& data = ctx.data;
    return ctx.net.RoadsAt(node).size() == 1 || !data.nodes[static_cast<std::size_t>(node)].border.empty();
}

void CrowdAt(CityContext& ctx, const std::string& name, Waypoint* entry) {
    engine::GameObject* o = SenseVolume(ctx, name, entry->go().position(), kEntryRadius);
    auto* crowd = o->AddComponent<CrowdArea>();
    crowd->spawnPoint = entry;
    crowd->totalAI = kEntryCars;
    crowd->mask = 1u << ::traffic::kTrafficLayer | 1u << ::traffic::kPlayerLayer;
    crowd->playerMask = 1u << ::traffic::kPlayerLayer;
    auto* detector = o->AddComponent<PlayerDetector>();
    detector->OnPlayerEnter.AddBound([crowd] { crowd->Populate(); });
}

void EntryCrowds(CityContext& ctx) {
    for (const map::LaneRun& run : ctx.lanes.lanes) {
        const int start = run.forward ? ctx.net.FromNode(run.road) : ctx.net.ToNode(run.road);
        if (!IsEntry(ctx, start) || run.points.empty()) continue;
        CrowdAt(ctx,
                fmt::format("CrowdArea {}{}{}", ctx.net.road(run.road).id, run.forward ? '+' : '-', run.lane),
                ctx.laneWaypoints[static_cast<std::size_t>(run.points.front())]);
    }
    // The terminals are entries too: cars pull out into the kerb lane just past each one.
    for (const map::Placement* t : ctx.data.OfKind(map::PlacementKind::Terminal)) {
        int road = -1;
        float s = 0;
        map::Carriageway side{};
        if (!ctx.net.Resolve(*t, road, s, side)) continue;
        const bool forward = side != map::Carriageway::Backward;
        const int point =
            ctx.lanes.PointOnLane(0, road, forward, 0, forward ? s + kTerminalExit : s - kTerminalExit);
        if (point < 0 || ctx.lanes.points[static_cast<std::size_t>(point)].next.empty()) continue;
        CrowdAt(ctx, "CrowdArea " + t->id, ctx.laneWaypoints[static_cast<std::size_t>(point)]);
    }
}

void TerminalCrowds(CityContext& ctx) {
    for (const map::Placement* t : ctx.data.OfKind(map::PlacementKind::Terminal)) {
        int road = -1;
        float s = 0;
        map::Carriageway side{};
        if (!ctx.net.Resolve(*t, road, s, side)) continue;
        const map::MapPose pose = ctx.net.PlacementPose(*t);
        engine::GameObject* o = SenseVolume(ctx, "AISpawner2 " + t->id, At(pose.pos), kTerminalRadius);
        auto* spawner = o->AddComponent<AISpawner2>();
        spawner->mask = 1u << ::traffic::kTrafficLayer | 1u << ::traffic::kPlayerLayer;
        std::vector<float> used;
        for (std::size_t i = 0; i < ctx.lanes.points.size() && spawner->cp.size() < kCrowdPoints; ++i) {
            const map::LanePoint& p = ctx.lanes.points[i];
            const float d = std::fabs(p.s - s);
            if (p.road != road || d < kCrowdNear || d > kCrowdFar || p.next.empty()) continue;
            bool clear = true;
            for (float u : used) clear = clear && std::fabs(u - p.s) > 15;
            if (!clear) continue;
            used.push_back(p.s);
            engine::GameObject* point = Child(ctx.world, o, fmt::format("CrowdPoint {}", spawner->cp.size()),
                                              At(p.pos) - At(pose.pos));
            auto* cp = point->AddComponent<CrowdPoint>();
            cp->target = ctx.laneWaypoints[static_cast<std::size_t>(p.next.front())];
            spawner->cp.push_back(cp);
        }
        if (spawner->cp.empty()) {
            ctx.world.DestroyImmediate(o);
            continue;
        }
        spawner->OnPlayerEnter.AddBound([spawner] { spawner->Populate(); });
    }
}

}  // namespace

void BuildTrafficSpawners(CityContext& ctx) {
    RoadSpawners(ctx);
    EntryCrowds(ctx);
    TerminalCrowds(ctx);
}

}  // namespace content::city
