#include "content/city/city_builder.h"

#include <set>
#include <utility>
#include <vector>

#include "content/city/city_context.h"
#include "content/city/city_parts.h"
#include "frontend/map.h"
#include "passengers/passenger_waypoint.h"
#include "traffic/waypoint.h"

namespace content::city {

namespace {

int SubtreeSize(const engine::GameObject& o) {
    int n = 1;
    for (const engine::GameObject* ch : o.children()) n += SubtreeSize(*ch);
    return n;
}

// The parts of the (still inactive) city that wake one at a time, in hierarchy order: every active
// child small enough to wake in one piece is switched off and listed; a larger one stays on (it wakes
// with its parent) and its children are looked at in turn.
void CollectWakeUnits(engine::GameObject& o, std::vector<std::pair<engine::GameObject*, int>>& units) {
    for (engine::GameObject* ch : o.children()) {
        if (!ch->activeSelf()) continue;  // built switched off: stays so
        const int size = SubtreeSize(*ch);
        if (size <= kObjectsPerPiece || ch->children().empty()) {
            ch->SetActive(false);
            units.emplace_back(ch, size);
        } else {
            CollectWakeUnits(*ch, units);
        }
    }
}

}  // namespace

bool PieceDone(CityContext& ctx) {
    // Only what the build makes counts: a piece begins at the first look after a pause, so objects
    // that other parts of the game make between two frames do not move the pauses.
    const std::uint64_t made = ctx.world.objectsMade();
    if (ctx.paused) {
        ctx.pieceMark = made;
        ctx.pieceWork = 0;
        ctx.paused = false;
    }
    if (made + static_cast<std::uint64_t>(ctx.pieceWork) < ctx.pieceMark + kObjectsPerPiece) return false;
    ctx.paused = true;
    return true;
}

engine::BuildSteps BuildCityInSteps(engine::World& world, const map::CityMap& city,
                                    engine::GameObject*& root) {
    CityContext ctx{world, *city.data, *city.network, Assets(), engine::Random(city.data->seed)};
    ctx.root = world.CreateObject(city.data->name);
    root = ctx.root;
    // Built inactive, so that every component's scene data is in place before it wakes.
    ctx.root->SetActive(false);
    ctx.root->AddComponent<Map>()->mapName = city.data->name;
    ctx.roads = world.CreateObject("Roads", ctx.root);
    ctx.waypoints = world.CreateObject("Waypoints", ctx.root);
    ctx.placements = world.CreateObject("Placements", ctx.root);
    ctx.scenery = world.CreateObject("Scenery", ctx.root);
    ctx.traffic = world.CreateObject("Traffic", ctx.root);
    BuildRoads(ctx);
    co_yield PieceEnd(ctx);
    BuildWaypoints(ctx);
    co_yield PieceEnd(ctx);
    BuildTrafficSpawners(ctx);
    // The placements go before the scenery, which keeps clear of them.
    for (engine::BuildSteps part = BuildPlacements(ctx); part.Next();) co_yield engine::Pause{};
    for (engine::BuildSteps part = BuildScenery(ctx); part.Next();) co_yield engine::Pause{};
    co_yield PieceEnd(ctx);
    BuildBusLines(ctx);
    co_yield PieceEnd(ctx);
    // Wake it: at once when built at once; built a piece per frame, some hundred objects a frame.
    std::vector<std::pair<engine::GameObject*, int>> units;
    CollectWakeUnits(*ctx.root, units);
    ctx.root->SetActive(true);
    int woken = 0;
    for (auto [unit, size] : units) {
        if (woken >= kObjectsPerPiece) {
            co_yield engine::Pause{};
            woken = 0;
        }
        unit->SetActive(true);
        woken += size;
    }
}

engine::GameObject* BuildCity(engine::World& world, const map::CityMap& city) {
    engine::GameObject* root = nullptr;
    BuildCityInSteps(world, city, root).RunToEnd();
    return root;
}

namespace {

engine::BuildSteps BuildShippedCity(engine::World& world, std::string mapName) {
    const map::MapLoad load = map::LoadShippedMap(mapName);
    if (!load.ok()) {
        for (const map::MapError& e : load.errors) engine::log::Error("{}", e.ToString());
        engine::log::Error("the city '{}' is not built: its map file has errors", mapName);
        co_return;
    }
    co_yield engine::Pause{};
    engine::GameObject* root = nullptr;
    for (engine::BuildSteps city = BuildCityInSteps(world, load.map, root); city.Next();)
        co_yield engine::Pause{};
}

}  // namespace

engine::StagedSceneBuilder CitySceneBuilder(std::string mapName) {
    return [mapName](engine::World& world, engine::Scene&) { return BuildShippedCity(world, mapName); };
}

namespace {

void Count(const engine::GameObject& o, CityCounts& c,
           std::set<std::pair<const void*, const void*>>& batches) {
    ++c.objects;
    for (auto* col : o.GetComponents<engine::Collider>()) {
        if (col->isTrigger())
            ++c.triggers;
        else if (!o.GetComponentInParent<engine::Rigidbody>())
            ++c.staticColliders;
    }
    if (const auto* w = o.GetComponent<Waypoint>(); w && !dynamic_cast<const PassengerWaypoint*>(w))
        ++c.waypoints;
    for (auto* r : o.GetComponents<engine::MeshRenderer>()) {
        ++c.renderers;
        batches.emplace(r->mesh.get(), r->sharedMaterial().get());
    }
    for (auto* child : o.children()) Count(*child, c, batches);
}

}  // namespace

CityCounts CountCity(const engine::GameObject& root) {
    CityCounts c;
    std::set<std::pair<const void*, const void*>> batches;
    Count(root, c, batches);
    c.drawBatches = static_cast<int>(batches.size());
    return c;
}

}  // namespace content::city
