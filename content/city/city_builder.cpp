/*
 * Assembles a city scene from a map and can count what the result holds. CitySceneBuilder()
 * returns a function that loads the named map when run and passes it to BuildCity(), which runs
 * the stages in turn over one CityContext. CountCity() walks a hierarchy from its root and only
 * reads it.
 */
#include "content/city/city_builder.h"

#include <set>

#include "content/city/city_context.h"
#include "content/city/city_parts.h"
#include "frontend/map.h"
#include "passengers/passenger_waypoint.h"
#include "traffic/waypoint.h"

namespace content::city {

engine::GameObject* BuildCity(engine::World& world, const map::CityMap& city) {
    // The context holds references into `city`, so the map must stay alive until the stages are
    // done. Seeding from the map makes the random sequence repeatable.
    CityContext ctx{world, *city.data, *city.network, Assets(), engine::Random(city.data->seed)};
    ctx.root = world.CreateObject(city.data->name);
    // Built inactive, so that every component's scene data is in place before it wakes.
    ctx.root->SetActive(false);
    ctx.root->AddComponent<Map>()->mapName = city.data->name;
    ctx.roads = world.CreateObject("Roads", ctx.root);
    ctx.waypoints = world.CreateObject("Waypoints", ctx.root);
    ctx.placements = world.CreateObject("Placements", ctx.root);
    ctx.scenery = world.CreateObject("Scenery", ctx.root);
    ctx.traffic = world.CreateObject("Traffic", ctx.root);
    BuildRoads(ctx);
    // Fills the lane graph in the context, from which the traffic spawners and bus lines are
    // derived, so it has to run before both.
    BuildWaypoints(ctx);
    BuildTrafficSpawners(ctx);
    BuildPlacements(ctx);  // before the scenery, which keeps clear of the placements
    BuildScenery(ctx);
    BuildBusLines(ctx);
    ctx.root->SetActive(true);
    return ctx.root;
}

engine::SceneBuilder CitySceneBuilder(std::string mapName) {
    return [mapName](engine::World& world, engine::Scene&) {
        const map::MapLoad load = map::LoadShippedMap(mapName);
        if (!load.ok()) {
            for (const map::MapError& e : load.errors) engine::log::Error("{}", e.ToString());
            engine::log::Error("the city '{}' is not built: its map file has errors", mapName);
            return;
        }
        BuildCity(world, load.map);
    };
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
    // A PassengerWaypoint is also found as a Waypoint, so the cast takes the walking ones out of
    // the count.
    if (const auto* w = o.GetComponent<Waypoint>(); w && !dynamic_cast<const PassengerWaypoint*>(w))
        ++c.waypoints;
    for (auto* r : o.GetComponents<engine::MeshRenderer>()) {
        ++c.renderers;
        // Pairs compare by address: 100 boxes sharing one mesh and material add one entry, while
        // equal but separate copies add one each.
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
