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

map::MapPose SpawnPose(const map::CityMap& city) {
    if (!city.data || !city.network) return {};
    const auto spawns = city.data->OfKind(map::PlacementKind::Spawn);
    return spawns.empty() ? map::MapPose{} : city.network->PlacementPose(*spawns.front());
}

engine::Quat FacingRotation(map::Vec2 dir) {
    const float yaw = std::atan2(dir.x, dir.y) * 180.0f / 3.14159265f;
    return engine::Euler(0.0f, yaw, 0.0f);
}

engine::GameObject* BuildFlatGround(engine::World& world, const map::CityMap& city) {
    map::Vec2 lo{0.0f}, hi{0.0f};
    bool first = true;
    for (const map::Node& n : city.data->nodes) {
        lo = first ? n.pos : glm::min(lo, n.pos);
        hi = first ? n.pos : glm::max(hi, n.pos);
        first = false;
    }
    for (const map::Road& r : city.data->roads)
        for (const map::Vec2& v : r.via) lo = glm::min(lo, v), hi = glm::max(hi, v);
    constexpr float kMargin = 200;  // m beyond the outermost node
    // Tiles rather than one slab: the wheels' rays lose precision against very large boxes (over
    // about 2 km a side the bus drops through onto its hull).
    constexpr float kTile = 200;
    lo -= map::Vec2{kMargin};
    hi += map::Vec2{kMargin};
    const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / kTile));
    const int ny = static_cast<int>(std::ceil((hi.y - lo.y) / kTile));
    engine::GameObject* ground = world.CreateObject("Ground");
    const int road = world.NameToLayer("Road");
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            engine::GameObject* tile = world.CreateObject("GroundTile", ground);
            if (road >= 0) tile->layer = road;
            tile->localPosition = {lo.x + (static_cast<float>(i) + 0.5f) * kTile, -0.5f,
                                   lo.y + (static_cast<float>(j) + 0.5f) * kTile};
            tile->AddComponent<engine::BoxCollider>()->SetSize({kTile, 1.0f, kTile});
        }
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

CityDrive PrepareCityDrive(engine::World& world, const map::CityMap& city) {
    CityDrive d;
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
    d.pilot = bus.GetComponent<RouteAutopilot>();
    if (!d.pilot) d.pilot = bus.AddComponent<RouteAutopilot>();
    d.pilot->car = d.car;
    d.monitor = bus.GetComponent<RoadKeepingMonitor>();
    if (!d.monitor) d.monitor = bus.AddComponent<RoadKeepingMonitor>();
    auto graph = std::make_shared<const map::LaneGraph>(map::BuildLaneGraph({city.network.get()}));
    d.pilot->SetCity(std::move(graph), {city.network}, CityGoals(city));
    d.monitor->Watch(city.network);
    return d;
}

TripDriver* PrepareTrip(engine::World& world, const map::CityMap& city) {
    const CityDrive d = PrepareCityDrive(world, city);
    engine::GameObject& bus = d.car->go();
    TripDriver* trip = bus.GetComponent<TripDriver>();
    if (!trip) trip = bus.AddComponent<TripDriver>();
    trip->pilot = d.pilot;
    return trip;
}

}  // namespace content::autopilot
