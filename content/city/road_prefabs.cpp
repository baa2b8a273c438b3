// Prefabs across the road or at a junction: the spawn point, toll plazas, traffic lights, level
// crossings, checkpoints, town connectors and brake zones.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/city/city_objects.h"
#include "content/city/placement_prefabs.h"
#include "content/models/mesh_builder.h"
#include "content/models/props.h"
#include "core/check_point.h"
#include "frontend/spawn_point.h"
#include "platform/vehicle.h"

namespace content::city {

namespace {

using engine::Vec3;
using map::Vec2;

Vec2 Turned(Vec2 d, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// Half the width between the kerbs on the wider side.
float HalfRoad(const CityContext& ctx, int road) {
    return ctx.net.HalfWidth(road);
}

// A barrier arm on its post: the post stands at the object's origin, the arm points along +x.
engine::GameObject* Barrier(engine::World& w, engine::GameObject* parent, std::string name, Vec2 at,
                            Vec2 travel, float armLength) {
    engine::GameObject* b = Child(w, parent, std::move(name));
    b->SetPosition(At(at));
    b->SetRotation(FacingRotation(travel));
    const CityAssets& a = Assets();
    SolidBox(w, b, "Post", a.metal, {0, 0, 0}, {0.3f, 1.1f, 0.3f});
    engine::GameObject* arm = Child(w, b, "Arm", {0, 1.0f, 0});  // turns up about its local z to open
    Part(w, arm, "Boom", a.unitBox, a.barrierStripe, {armLength * 0.5f, 0, 0}, {armLength, 0.1f, 0.1f});
    return b;
}

}  // namespace

void BuildSpawn(CityContext& ctx, const map::Placement& p) {
    const map::MapPose pose = ctx.net.PlacementPose(p);
    engine::GameObject* root = PlacementRoot(ctx, p, pose.pos, pose.dir);
    root->name = "SpawnPoint";
    root->AddComponent<SpawnPoint>()->location = ctx.data.name;
}

void BuildTollPlaza(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    const map::Polyline& pl = ctx.net.path(spot.road);
    const Vec2 d = pl.Direction(spot.s);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.centre, d);
    engine::World& w = ctx.world;
    const CityAssets& a = ctx.assets;
    const map::Road& road = ctx.net.road(spot.road);
    const float inner = road.median * 0.5f;
    const float pave = spot.pavement;
    const float half = HalfRoad(ctx, spot.road);

    // Local frame: +z along the road's first-to-second direction, so the forward carriageway (left
    // of it) lies at -x.
    for (bool fwd : {true, false}) {
        if (!spot.both && fwd != spot.forward) continue;
        if (ctx.net.Lanes(spot.road, fwd) == 0) continue;
        const float sign = fwd ? 1.0f : -1.0f;   // lateral side of this carriageway
        const float along = fwd ? 1.0f : -1.0f;  // its direction of travel along local z
        const float kerb = std::fabs(ctx.net.KerbOffset(spot.road, fwd));
        const char* tag = fwd ? "+" : "-";
        SolidBox(w, root, fmt::format("Booth{}", tag), a.concrete, {-sign * (kerb + 1.5f), 0, 0},
                 {2.2f, 2.6f, 3});
        engine::GameObject* barrier =
            Child(w, root, fmt::format("Barrier{}", tag), {-sign * (kerb + 0.3f), 0, along * 3});
        SolidBox(w, barrier, "Post", a.metal, {0, 0, 0}, {0.3f, 1.1f, 0.3f});
        engine::GameObject* arm = Child(w, barrier, "Arm", {0, 1.0f, 0});
        const float len = kerb + 0.3f - inner;
        Part(w, arm, "Boom", a.unitBox, a.barrierStripe, {sign * len * 0.5f, 0, 0}, {len, 0.1f, 0.1f});
        // Where a vehicle waits to pay, just before its barrier.
        TriggerBox(w, root, fmt::format("PayArea{}", tag), {-sign * (inner + kerb) * 0.5f, 0, -along * 4},
                   {kerb - inner, 4, 8});
    }
    Part(w, root, "Canopy", a.unitBox, a.canopyWhite, {0, 6, 0}, {2 * (half + pave), 0.4f, 10});
    Part(w, root, "Fascia", a.unitBox, a.signGreen, {0, 5.4f, 5.05f}, {2 * (half + pave), 0.8f, 0.1f});
    for (float x : {-(half + pave - 0.5f), half + pave - 0.5f})
        for (float z : {-4.0f, 4.0f}) SolidBox(w, root, "Post", a.concrete, {x, 0, z}, {0.5f, 6, 0.5f});
}

void BuildLights(CityContext& ctx, const map::Placement& p) {
    const int node = ctx.data.NodeIndex(p.node);
    const Vec2 at = ctx.data.nodes[static_cast<std::size_t>(node)].pos;
    engine::GameObject* root = PlacementRoot(ctx, p, at, {0, 1});
    engine::World& w = ctx.world;
    engine::GameObject* phases[2] = {Child(w, root, "Phase 0"), Child(w, root, "Phase 1")};
    Vec2 first{0.0f};
    // One signal head per carriageway entering the junction, on its left (kerb) side at the stop
    // line; approaches in line with the first one share its phase.
    for (int r : ctx.net.RoadsAt(node)) {
        const map::Polyline& pl = ctx.net.path(r);
        const map::Road& road = ctx.net.road(r);
        for (bool fwd : {true, false}) {
            const bool enters = fwd ? ctx.net.ToNode(r) == node : ctx.net.FromNode(r) == node;
            if (!enters || ctx.net.Lanes(r, fwd) == 0) continue;
            const float s = fwd ? pl.Length() - ctx.net.TrimEnd(r) - 2 : ctx.net.TrimStart(r) + 2;
            const Vec2 travel = fwd ? pl.Direction(s) : -pl.Direction(s);
            const Vec2 out = map::LeftOf(travel);
            const float kerb = std::fabs(ctx.net.KerbOffset(r, fwd));
            const float span = kerb - road.median * 0.5f;
            if (glm::length(first) == 0) first = travel;
            const int phase = std::fabs(glm::dot(travel, first)) > 0.7f ? 0 : 1;
            engine::GameObject* ap =
                Child(w, phases[phase], fmt::format("Approach {}{}", road.id, fwd ? '+' : '-'));
            ap->SetPosition(At(pl.At(s) + out * kerb));
            ap->SetRotation(FacingRotation(travel));
            // The signal faces the oncoming traffic (local -z); its lit lenses are "Red", "Yellow", "Green".
            engine::GameObject* head = Child(w, ap, "Head", {-0.6f, 0, 1.5f}, 180);
            const models::TrafficLightParts light = models::BuildTrafficLight(w, head);
            light.red->name = "Red";
            light.yellow->name = "Yellow";
            light.green->name = "Green";
            StaticBox(w, head, "Pole", {0, 0, 0}, {0.18f, 3.2f, 0.18f});
            // The red-light zone (switched on while red), the detectors before and after the stop
            // line, and the ticket spot (its local up is the bus's heading there).
            engine::GameObject* zone = TriggerBox(w, ap, "RedZone", {span * 0.5f, 0, -1.5f}, {span, 4, 3});
            zone->tag = "TrafficLamp";
            zone->SetActive(false);
            TriggerBox(w, ap, "DetectorIn", {span * 0.5f, 0, -8}, {span, 4, 6});
            TriggerBox(w, ap, "DetectorOut", {span * 0.5f, 0, 4}, {span, 4, 4});
            engine::GameObject* spot = Child(w, ap, "TilangSpot", {span * 0.5f, 0, -20});
            spot->localRotation = engine::Euler(90, 0, 0);
        }
    }
}

void BuildCrossing(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    const map::Polyline& pl = ctx.net.path(spot.road);
    const Vec2 d = pl.Direction(spot.s);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.centre, d);
    engine::World& w = ctx.world;
    const CityAssets& a = ctx.assets;
    const map::Road& road = ctx.net.road(spot.road);
    const Vec2 rail = Turned(d, p.Number("angle", 90));
    constexpr float kRailHalf = 200;

    // The track: ballast, two rails and the sleepers in one mesh.
    engine::GameObject* track = Child(w, root, "Track");
    track->SetRotation(FacingRotation(rail));
    Part(w, track, "Ballast", a.unitBox, a.gravel, {0, -0.02f, 0}, {3.2f, 0.05f, 2 * kRailHalf});
    for (float x : {-0.72f, 0.72f})
        Part(w, track, "Rail", a.unitBox, a.rail, {x, 0, 0}, {0.08f, 0.07f, 2 * kRailHalf});
    MeshBuilder sleepers("sleepers");
    for (float z = -kRailHalf; z < kRailHalf; z += 0.75f)
        sleepers.BlockBox({-1.2f, 0, z - 0.12f}, {1.2f, 0.04f, z + 0.12f});
    Part(w, track, "Sleepers", sleepers.Finish(), a.wood, {0, 0, 0});
    Child(w, root, "TrainStart")->SetPosition(At(spot.centre - rail * kRailHalf));
    Child(w, root, "TrainEnd")->SetPosition(At(spot.centre + rail * kRailHalf));
    ctx.keepClear.push_back(map::Footprint{spot.centre, rail, kRailHalf, 6});

    // A barrier before the rails on each carriageway, on its kerb side.
    const float half = HalfRoad(ctx, spot.road);
    for (bool fwd : {true, false}) {
        if (ctx.net.Lanes(spot.road, fwd) == 0) continue;
        const Vec2 travel = fwd ? d : -d;
        const float kerb = std::fabs(ctx.net.KerbOffset(spot.road, fwd));
        engine::GameObject* b = Barrier(w, root, fwd ? "Barrier+" : "Barrier-",
                                        spot.centre - travel * 6.0f + map::LeftOf(travel) * (kerb + 0.5f),
                                        travel, kerb + 0.5f - road.median * 0.5f);
        Part(w, b, "Lamp", a.unitBox, a.lightRed, {0, 1.1f, -0.16f}, {0.25f, 0.25f, 0.05f});
        Part(w, b, "Sign", a.unitBox, a.signTerminal, {0, 1.5f, 0}, {0.9f, 0.6f, 0.05f});
    }
    TriggerBox(w, root, "CrossingZone", {0, 0, 0}, {2 * half, 4, 8});
}

void BuildCheckpoint(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.centre, ctx.net.path(spot.road).Direction(spot.s));
    const std::string city = p.Text("map", ctx.data.name);
    root->GetComponent<MapPlacement>()->attrs["map"] = city;
    engine::GameObject* area =
        TriggerBox(ctx.world, root, "CheckArea", {0, 0, 0}, {2 * HalfRoad(ctx, spot.road), 4, 4});
    area->AddComponent<CheckPoint>()->map = city;
}

void BuildConnector(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.Kerb(1), spot.dir);
    const CityAssets& a = ctx.assets;
    // area=x1,z1,x2,z2: the neighbouring map stays loaded while the bus is inside.
    float v[4] = {0, 0, 0, 0};
    const std::string area = p.Text("area");
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = area.find(',', start);
        v[i] = std::stof(area.substr(start, comma - start));
        start = comma + 1;
    }
    engine::GameObject* zone = Child(ctx.world, root, "TownArea");
    zone->SetPosition({(v[0] + v[2]) * 0.5f, -10, (v[1] + v[3]) * 0.5f});
    zone->SetRotation(engine::Quat{1, 0, 0, 0});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({v[2] - v[0], 40, v[3] - v[1]});
    box->SetCenter({0, 20, 0});
    SolidBox(ctx.world, root, "SignPole", a.lampPole, {-1, 0, 0}, {0.15f, 3.5f, 0.15f});
    Part(ctx.world, root, "Welcome", a.unitBox, a.signGreen, {-1, 3.5f, 0}, {0.1f, 1.2f, 3});
}

void BuildBrake(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    const map::Road& road = ctx.net.road(spot.road);
    const float inner = spot.both ? -spot.kerb : road.median * 0.5f;
    const Vec2 middle = spot.centre + spot.out * ((inner + spot.kerb) * 0.5f);
    engine::GameObject* root = PlacementRoot(ctx, p, middle, spot.dir);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({spot.kerb - inner, 4, p.Number("length", 40)});
    box->SetCenter({0, 2, 0});
    root->AddComponent<vehicle::BrakeZone>()->targetSpeed = p.Number("speed", 20);
}

}  // namespace content::city
