/*
 * Puts a bus and its autopilot into a world, ready to drive one city map or several joined ones.
 * PrepareCityDrive finds or spawns the bus, makes sure it carries an autopilot and a road-keeping
 * monitor, then hands them what it gathers from the maps: one lane graph, the networks, the goals
 * and the fuel stations. PrepareTrip builds on that and adds the trip driver. MapsTowards works
 * out which maps to pass in, the first being where a new bus spawns.
 */
#include "content/autopilot/city_drive.h"

#include <algorithm>
#include <cmath>

#include "content/autopilot/trip_driver.h"
#include "frontend/map.h"
#include "platform/vehicle/bus_tuning.h"

namespace content::autopilot {

std::vector<AutopilotGoal> CityGoals(const map::CityMap& city) {
    std::vector<AutopilotGoal> goals;
    if (!city.data || !city.network) return goals;
    for (const auto kind : {map::PlacementKind::Terminal, map::PlacementKind::Stop})
        for (const map::Placement* p : city.data->OfKind(kind))
            goals.push_back({p->id, p->Text("name"), city.network->PlacementPose(*p),
                             kind == map::PlacementKind::Terminal, p->Text("map", p->Text("name"))});
    return goals;
}

std::vector<AutopilotGoal> FuelStations(const map::CityMap& city) {
    std::vector<AutopilotGoal> stations;
    if (!city.data || !city.network) return stations;
    for (const map::Placement* p : city.data->OfKind(map::PlacementKind::Fuel))
        stations.push_back({p->id, p->Text("name"), city.network->PlacementPose(*p), false, {}});
    return stations;
}

map::MapPose SpawnPose(const map::CityMap& city) {
    if (!city.data || !city.network) return {};
    const auto spawns = city.data->OfKind(map::PlacementKind::Spawn);
    return spawns.empty() ? map::MapPose{} : city.network->PlacementPose(*spawns.front());
}

engine::Quat FacingRotation(map::Vec2 dir) {
    // Yaw counts from +z towards +x, so x goes first into atan2: a direction of (0, 1) gives 0
    // degrees and (1, 0) gives 90.
    const float yaw = std::atan2(dir.x, dir.y) * 180.0f / 3.14159265f;
    return engine::Euler(0.0f, yaw, 0.0f);
}

engine::GameObject* BuildFlatGround(engine::World& world, const map::CityMap& city) {
    map::Vec2 lo{0.0f}, hi{0.0f};
    bool first = true;
    for (const map::Node& n : city.data->nodes) {
        // The first node seeds both corners; growing from (0, 0) instead would stretch the slab to
        // the origin for a map that lies far from it.
        lo = first ? n.pos : glm::min(lo, n.pos);
        hi = first ? n.pos : glm::max(hi, n.pos);
        first = false;
    }
    for (const map::Road& r : city.data->roads)
        for (const map::Vec2& v : r.via) lo = glm::min(lo, v), hi = glm::max(hi, v);
    constexpr float kMargin = 200;  // m beyond the outermost node
    lo -= map::Vec2{kMargin};
    hi += map::Vec2{kMargin};
    // One slab; the physics world builds a box this large from tiles itself.
    engine::GameObject* ground = world.CreateObject("Ground");
    const int road = world.NameToLayer("Road");
    if (road >= 0) ground->layer = road;
    // The slab is 1 m thick and centred at -0.5, which puts its top at height 0, where SpawnBus
    // places the bus.
    ground->SetPosition({(lo.x + hi.x) * 0.5f, -0.5f, (lo.y + hi.y) * 0.5f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({hi.x - lo.x, 1.0f, hi.y - lo.y});
    return ground;
}

vehicle::CarController* SpawnBus(engine::World& world, const map::MapPose& pose) {
    engine::GameObject* bus = world.CreateObject("Bus");
    bus->tag = "Player";
    const int player = world.NameToLayer("Player");
    if (player >= 0) bus->layer = player;
    bus->SetPositionAndRotation({pose.pos.x, 0.0f, pose.pos.y}, FacingRotation(pose.dir));
    vehicle::CarController* car = vehicle::BuildVehicle(*bus, vehicle::CityBusTuning());
    bus->AddComponent<RouteAutopilot>()->car = car;
    return car;
}

bool CityIsLoaded(const engine::World& world, const std::string& name) {
    for (const Map* m : world.FindObjectsOfType<Map>())
        if (m->mapName == name) return true;
    return false;
}

namespace {

bool Holds(const map::CityMap& city, const std::string& goal) {
    for (const AutopilotGoal& g : CityGoals(city))
        if (g.id == goal || g.name == goal) return true;
    return false;
}

}  // namespace

std::vector<map::CityMap> MapsTowards(const map::CityMap& start, const std::string& goal) {
    // A start without data has to leave here, because the search below reads its nodes and name.
    if (!start.data || goal.empty() || Holds(start, goal)) return {start};
    // Breadth first over the border nodes, so that the fewest maps are crossed.
    struct Reached {
        map::CityMap city;
        int from = -1;
    };
    // Both the queue and the record of visited maps. It grows while being walked, hence the index
    // loop, and `from` is the index of the map each one was entered from, -1 for the start.
    std::vector<Reached> reached{{start, -1}};
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (const map::Node& n : reached[i].city.data->nodes) {
            if (n.border.empty()) continue;
            // Keeps the search from turning back over a border it came through, and ends it when
            // maps join in a ring.
            const bool seen = std::any_of(reached.begin(), reached.end(),
                                          [&](const Reached& r) { return r.city.data->name == n.border; });
            if (seen) continue;
            const map::MapLoad next = map::LoadShippedMap(n.border);
            if (!next.ok()) continue;
            reached.push_back({next.map, static_cast<int>(i)});
            if (!Holds(next.map, goal)) continue;
            std::vector<map::CityMap> chain;
            // Follows the `from` links back to the start, inserting at the front to get travel
            // order. With A(-1), B(0), C(0), D(1) reached and the goal in D, the indices run 3, 1,
            // 0 and the chain is A, B, D.
            for (int at = static_cast<int>(reached.size()) - 1; at >= 0;
                 at = reached[static_cast<std::size_t>(at)].from)
                chain.insert(chain.begin(), reached[static_cast<std::size_t>(at)].city);
            return chain;
        }
    }
    return {start};
}

CityDrive PrepareCityDrive(engine::World& world, const map::CityMap& city) {
    return PrepareCityDrive(world, std::vector<map::CityMap>{city});
}

// `maps` must hold at least one map, and the first needs its data when a bus has to be spawned. A
// bus already in the world stays where it is, and no ground is built for it.
CityDrive PrepareCityDrive(engine::World& world, const std::vector<map::CityMap>& maps) {
    CityDrive d;
    const map::CityMap& city = maps.front();
    for (engine::GameObject* o : world.FindAllWithTag("Player"))
        if (auto* car = o->GetComponent<vehicle::CarController>()) {
            d.car = car;
            break;
        }
    if (!d.car) {
        // The city's own scene, when it is loaded, has the roads to drive on.
        d.builtCity = CityIsLoaded(world, city.data->name);
        if (!d.builtCity) BuildFlatGround(world, city);
        d.car = SpawnBus(world, SpawnPose(city));
        d.newBus = true;
    }
    engine::GameObject& bus = d.car->go();
    // Looked up before being added, so preparing the same bus again gives new data to its existing
    // autopilot and monitor.
    d.pilot = bus.GetComponent<RouteAutopilot>();
    if (!d.pilot) d.pilot = bus.AddComponent<RouteAutopilot>();
    d.pilot->car = d.car;
    d.monitor = bus.GetComponent<RoadKeepingMonitor>();
    if (!d.monitor) d.monitor = bus.AddComponent<RoadKeepingMonitor>();
    std::vector<const map::RoadNetwork*> raw;
    std::vector<std::shared_ptr<const map::RoadNetwork>> networks;
    std::vector<AutopilotGoal> goals, stations;
    for (const map::CityMap& m : maps) {
        raw.push_back(m.network.get());
        networks.push_back(m.network);
        for (AutopilotGoal& g : CityGoals(m)) goals.push_back(std::move(g));
        for (AutopilotGoal& g : FuelStations(m)) stations.push_back(std::move(g));
    }
    // Terminals first, as in one map.
    std::stable_partition(goals.begin(), goals.end(), [](const AutopilotGoal& g) { return g.terminal; });
    auto graph = std::make_shared<const map::LaneGraph>(map::BuildLaneGraph(raw));
    // `networks` is not moved here because Watch below still needs it; the move there has to stay
    // its last use.
    d.pilot->SetCity(std::move(graph), networks, std::move(goals));
    d.pilot->SetStations(std::move(stations));
    d.monitor->Watch(std::move(networks));
    return d;
}

TripDriver* PrepareTrip(engine::World& world, const map::CityMap& city) {
    return PrepareTrip(world, std::vector<map::CityMap>{city});
}

TripDriver* PrepareTrip(engine::World& world, const std::vector<map::CityMap>& maps) {
    const CityDrive d = PrepareCityDrive(world, maps);
    engine::GameObject& bus = d.car->go();
    TripDriver* trip = bus.GetComponent<TripDriver>();
    if (!trip) trip = bus.AddComponent<TripDriver>();
    trip->pilot = d.pilot;
    return trip;
}

}  // namespace content::autopilot
