// Prefabs across the road or at a junction: the spawn point, toll plazas, traffic lights, level
// crossings, checkpoints, town connectors and brake zones.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/city/city_objects.h"
#include "content/city/lesson_trigger.h"
#include "content/city/placement_prefabs.h"
#include "content/models/facilities.h"
#include "content/models/mesh_builder.h"
#include "content/models/props.h"
#include "content/models/train.h"
#include "core/audio_source.h"
#include "core/check_point.h"
#include "frontend/spawn_point.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "presentation/tutorial_manager.h"
#include "road/check_distance.h"
#include "road/toll_gate.h"
#include "road/town_detector.h"
#include "road/traffic_lamp.h"
#include "road/train_gate.h"
#include "road/train_timetable.h"
#include "traffic/red_zone_sense.h"
#include "world/audio_behaviour.h"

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

}  // namespace

void BuildSpawn(CityContext& ctx, const map::Placement& p) {
    const map::MapPose pose = ctx.net.PlacementPose(p);
    engine::GameObject* root = PlacementRoot(ctx, p, pose.pos, pose.dir);
    root->name = "SpawnPoint";
    root->AddComponent<SpawnPoint>()->location = ctx.data.name;
}

namespace {

// The rotation whose local axes are the columns x, y, z (orthonormal, right-handed).
engine::Quat Frame(Vec3 x, Vec3 y, Vec3 z) {
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// How far into its lane a toll barrier's waiting ray and passing rays turn, degrees.
constexpr float kTollRayTurn = 25;

// One lane's toll barrier in the plaza's frame: the post beside the lane at `post` (x), the arm
// reaching along `into` (+x or -x) across the lane, traffic running along `travel` (+z or -z), the
// barrier line at z = `line`. The barrier body closes the lane until the toll gate lifts it; the rays
// look from beside the lane, clear of any vehicle going through.
void TollLane(CityContext& ctx, engine::GameObject* root, const std::string& name, float post, float into,
              float travel, float line, float laneWidth) {
    engine::World& w = ctx.world;
    const Vec3 t{0, 0, travel}, n{into, 0, 0};
    engine::GameObject* lane = Child(w, root, name, {post, 0, line});
    // The arm and its post.
    engine::GameObject* art = Child(w, lane, "Barrier", {}, into > 0 ? 0.0f : 180.0f);
    const models::BarrierParts arm = models::BuildBarrier(w, laneWidth, false, art);
    StaticBox(w, art, "Post", {0, 0, 0}, {0.5f, 1.1f, 0.5f});
    engine::GameObject* body =
        StaticBox(w, lane, "Gate", {into * (0.3f + laneWidth * 0.5f), 0, 0}, {laneWidth - 0.2f, 1.2f, 0.4f});
    // The pivot 0.5 m past the line, 1 m up, just outside the lane: its back looks into the lane
    // towards the waiting vehicle, its down across the lane just past the barrier.
    const float turn = glm::radians(kTollRayTurn);
    const Vec3 z = t * std::cos(turn) - n * std::sin(turn);
    const Vec3 y = -(n * std::cos(turn) + t * std::sin(turn));
    engine::GameObject* pivot = Child(w, lane, "Pivot", {into * 0.1f, 1.0f, travel * 0.5f});
    pivot->localRotation = Frame(glm::cross(y, z), y, z);

    // The gate's own frame has its right axis upright, so that the first passing ray turns about the
    // vertical: further along the way, across the lane beyond the barrier.
    engine::GameObject* logic = Child(w, lane, "TollGate");
    auto* gate = logic->AddComponent<TollGate>();
    gate->pivot = pivot;
    for (float up : {1.0f, -1.0f}) {
        const Vec3 right{0, up, 0};
        logic->localRotation = Frame(right, glm::cross(t, right), t);
        if (glm::dot(glm::angleAxis(glm::radians(gate->openRayDegree1), right) * -y, t) > glm::dot(-y, t))
            break;
    }
    gate->gate = body;
    gate->plang = arm.animator;
    gate->vehicleLayers = w.GetMask({"Player", "Traffic"});
    gate->closeRayLength = 5;
    gate->openRayLength = 10;
}

}  // namespace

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
        const int lanes = ctx.net.Lanes(spot.road, fwd);
        if (lanes == 0) continue;
        const float sign = fwd ? 1.0f : -1.0f;   // lateral side of this carriageway
        const float along = fwd ? 1.0f : -1.0f;  // its direction of travel along local z
        const float kerb = std::fabs(ctx.net.KerbOffset(spot.road, fwd));
        const char* tag = fwd ? "+" : "-";
        SolidBox(w, root, fmt::format("Booth{}", tag), a.concrete, {-sign * (kerb + 1.5f), 0, 0},
                 {2.2f, 2.6f, 3});
        // One barrier per lane: posts at the kerb, the last lane's at the median, any between on the
        // lane lines.
        const float lw = (kerb - inner) / static_cast<float>(lanes);
        for (int i = 0; i < lanes; ++i) {
            const bool fromMedian = lanes > 1 && i == lanes - 1;
            const float edge =
                fromMedian ? kerb - static_cast<float>(i + 1) * lw : kerb - static_cast<float>(i) * lw;
            const float post = -sign * (fromMedian ? edge - 0.3f : edge + 0.3f);
            const float into = fromMedian ? -sign : sign;
            TollLane(ctx, root, fmt::format("Lane{}{}", tag, i), post, into, along, along * 3, lw - 0.3f);
        }
        // Where a vehicle waits to pay, just before its barrier.
        TriggerBox(w, root, fmt::format("PayArea{}", tag), {-sign * (inner + kerb) * 0.5f, 0, -along * 4},
                   {kerb - inner, 4, 8});
    }
    Part(w, root, "Canopy", a.unitBox, a.canopyWhite, {0, 6, 0}, {2 * (half + pave), 0.4f, 10});
    Part(w, root, "Fascia", a.unitBox, a.signGreen, {0, 5.4f, 5.05f}, {2 * (half + pave), 0.8f, 0.1f});
    for (float x : {-(half + pave - 0.5f), half + pave - 0.5f})
        for (float z : {-4.0f, 4.0f}) SolidBox(w, root, "Post", a.concrete, {x, 0, z}, {0.5f, 6, 0.5f});
}

namespace {

// The all-red gap between one phase's green and the other's (the yellow lamps' last seconds).
constexpr int kClearance = 2;

// A junction phase's clock: its durations, its colour at the start and the seconds left of that
// first phase, `offset` seconds into the junction's cycle. Phase 0 is red for `red` and green for
// `green` seconds; phase 1 is green inside phase 0's red, with the clearance on either side.
struct PhaseClock {
    int red = 0, green = 0, left = 0;
    bool startRed = true;
};

PhaseClock ClockOf(int phase, int red, int green, int offset) {
    const int cycle = red + green;
    const int x = ((offset % cycle) + cycle) % cycle;
    PhaseClock c;
    if (phase == 0) {
        c.red = red;
        c.green = green;
        c.startRed = x < red;
        c.left = x < red ? red - x : cycle - x;
        return c;
    }
    c.green = red - 2 * kClearance;
    c.red = green + 2 * kClearance;
    if (x < kClearance) {
        c.left = kClearance - x;
    } else if (x < red - kClearance) {
        c.startRed = false;
        c.left = red - kClearance - x;
    } else {
        c.left = cycle - x + kClearance;
    }
    return c;
}

}  // namespace

void BuildLights(CityContext& ctx, const map::Placement& p) {
    const int node = ctx.data.NodeIndex(p.node);
    const Vec2 at = ctx.data.nodes[static_cast<std::size_t>(node)].pos;
    engine::GameObject* root = PlacementRoot(ctx, p, at, {0, 1});
    engine::World& w = ctx.world;
    // Named "<junction>-Phase0" and "-Phase1", so that each can be reached by name.
    engine::GameObject* phases[2] = {Child(w, root, p.id + "-Phase0"), Child(w, root, p.id + "-Phase1")};
    TrafficLamp* lamps[2] = {};
    const int red = std::max(static_cast<int>(p.Number("red", 20)), 2 * kClearance + 1);
    const int green = std::max(static_cast<int>(p.Number("green", 20)), 1);
    const int offset = static_cast<int>(p.Number("offset", 0));
    for (int i = 0; i < 2; ++i) {
        // The red-light zones of a phase sit under one switch, which the lamp turns on while red.
        engine::GameObject* zones = Child(w, phases[i], "RedZones");
        zones->SetActive(false);
        const PhaseClock clock = ClockOf(i, red, green, offset);
        TrafficLamp* lamp = phases[i]->AddComponent<TrafficLamp>();
        lamp->collider = zones;
        lamp->redLightDuration = static_cast<float>(clock.red);
        lamp->greenLightDuration = static_cast<float>(clock.green);
        lamp->isRed = clock.startRed;
        lamp->startCountDown = static_cast<float>(clock.left);
        lamp->isCountDown = true;
        lamps[i] = lamp;
    }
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
            // 1.2 m out from the kerb line, where a bus's overhang swinging round the corner clears it.
            engine::GameObject* head = Child(w, ap, "Head", {-1.2f, 0, 1.5f}, 180);
            const models::TrafficLightParts light = models::BuildTrafficLight(w, head);
            light.red->name = "Red";
            light.yellow->name = "Yellow";
            light.green->name = "Green";
            lamps[phase]->redLights.push_back(light.red);
            lamps[phase]->yellowLights.push_back(light.yellow);
            lamps[phase]->greenLights.push_back(light.green);
            // Street furniture, on the buildings' layer: traffic turning past the corner does not brake
            // for the pole.
            StaticBox(w, head, "Pole", {0, 0, 0}, {0.18f, 3.2f, 0.18f})->layer = engine::kBuildingLayer;
            // The red-light zone before the stop line (on while red) and, 20 m back in the lane, the
            // ticket spot of a bus that ran it (its local up is the bus's heading there).
            engine::GameObject* zone =
                TriggerBox(w, ap, fmt::format("RedZone-{}{}", road.id, fwd ? '+' : '-'),
                           {span * 0.5f, 0, -1.5f}, {span, 4, 3});
            zone->tag = "TrafficLamp";
            zone->layer = ::traffic::kRedZoneLayer;  // traffic's rays look for red lights on it
            // Before the line, the traffic-light lesson of the tutorial starts.
            AddLessonTrigger(TriggerBox(w, ap, "DetectorIn", {span * 0.5f, 0, -8}, {span, 4, 6}),
                             &TutorialManager::TrafficLampTutorial);
            engine::GameObject* spot = Child(w, zone, "TilangSpot", {0, 0, -18.5f});
            spot->localRotation = engine::Euler(90, 0, 0);
            zone->SetParent(lamps[phase]->collider, true);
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
    const float angle = p.Number("angle", 90);
    const Vec2 rail = Turned(d, angle);
    const float half = HalfRoad(ctx, spot.road);

    // The train, and the line it runs: it starts at one end, is clear of the road once its last car
    // has passed the clearance point on the far side, and leaves the line at the other end. The line
    // is long enough for the whole train to pass its clearance point, and the track runs on a train's
    // length beyond each end, so that a waiting train stands on rails.
    const int cars = std::clamp(static_cast<int>(p.Number("cars", 6)), 1, 13);
    const float trainLength = static_cast<float>(cars) * models::kTrainCarLength;
    const float across = (half + spot.pavement) / std::max(0.3f, std::fabs(std::sin(glm::radians(angle))));
    const float clearance = across + 12;
    const float lineHalf = std::max(200.0f, clearance + trainLength + 30);
    const float trackHalf = lineHalf + trainLength;

    // The track: ballast, two rails and the sleepers (drawn only near the camera).
    engine::GameObject* track = Child(w, root, "Track");
    track->SetRotation(FacingRotation(rail));
    engine::GameObject* ballast =
        Part(w, track, "Ballast", a.unitBox, a.gravel, {0, -0.02f, 0}, {3.2f, 0.05f, 2 * trackHalf});
    for (float x : {-0.72f, 0.72f})
        Part(w, track, "Rail", a.unitBox, a.rail, {x, 0, 0}, {0.08f, 0.07f, 2 * trackHalf});
    MeshBuilder sleepers("sleepers");
    for (float z = -trackHalf; z < trackHalf; z += 0.75f)
        sleepers.BlockBox({-1.2f, 0, z - 0.12f}, {1.2f, 0.04f, z + 0.12f});
    engine::GameObject* sleeperPart = Part(w, track, "Sleepers", sleepers.Finish(), a.wood, {0, 0, 0});
    auto* detail = ballast->AddComponent<CheckDistance>();
    detail->threshold = 150;
    detail->obj = sleeperPart;
    ctx.keepClear.push_back(map::Footprint{spot.centre, rail, trackHalf, 6});

    auto* gate = root->AddComponent<TrainGate>();
    gate->speed = p.Number("speed", 25);
    gate->rightSide = Child(w, root, "RightSide");
    gate->rightSide->SetPosition(At(spot.centre + rail * lineHalf));
    gate->leftSide = Child(w, root, "LeftSide");
    gate->leftSide->SetPosition(At(spot.centre - rail * lineHalf));
    gate->rightPos = Child(w, root, "RightPos");
    gate->rightPos->SetPosition(At(spot.centre + rail * clearance));
    gate->leftPos = Child(w, root, "LeftPos");
    gate->leftPos->SetPosition(At(spot.centre - rail * clearance));
    const models::TrainParts train = models::BuildTrain(w, cars - 1, root);
    train.root->SetActive(false);
    gate->train = train.root;
    gate->lastCart = train.lastCart;

    // A barrier before the rails on each carriageway, on its kerb side: the arm's clip lowers it,
    // the lamps beside it blink, and its body (out of the way above the road while open) closes
    // the carriageway.
    for (bool fwd : {true, false}) {
        if (ctx.net.Lanes(spot.road, fwd) == 0) continue;
        const Vec2 travel = fwd ? d : -d;
        const float kerb = std::fabs(ctx.net.KerbOffset(spot.road, fwd));
        const float arm = kerb + 0.5f - road.median * 0.5f;
        engine::GameObject* b = Child(w, root, fwd ? "Barrier+" : "Barrier-");
        b->SetPosition(At(spot.centre - travel * 6.0f + map::LeftOf(travel) * (kerb + 0.5f)));
        b->SetRotation(FacingRotation(travel));
        const models::BarrierParts post = models::BuildBarrier(w, arm - 0.2f, true, b);
        StaticBox(w, b, "Post", {0, 0, 0}, {0.5f, 1.1f, 0.5f});
        models::AddWarningLamps(w, post, {-0.5f, 0, -0.6f});
        Part(w, b, "Sign", a.unitBox, a.signTerminal, {-0.5f, 2.8f, -0.6f}, {0.9f, 0.6f, 0.05f});
        gate->posAnim.push_back(post.animator);
        gate->gate.push_back(
            StaticBox(w, b, "Gate", {arm * 0.5f, TrainGate::kRaisedHeight, 0}, {arm, 1.2f, 0.4f}));
    }
    TriggerBox(w, root, "CrossingZone", {0, 0, 0}, {2 * half, 4, 8});

    auto* bell = root->AddComponent<AudioSource>();
    bell->clip = std::string(audio::kCrossingBell);
    bell->loop = true;
    root->AddComponent<AudioBehaviour>();
    gate->warningSignal = bell;
    auto* timetable = root->AddComponent<TrainTimetable>();
    timetable->gate = gate;
    timetable->firstTrain = p.Number("first", 30);
    timetable->interval = p.Number("every", 150);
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
    zone->layer = engine::kIgnoreRaycastLayer;
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({v[2] - v[0], 40, v[3] - v[1]});
    box->SetCenter({0, 20, 0});
    auto* town = zone->AddComponent<TownDetector>();
    town->connectionScene = p.Text("scene");
    town->OnPlayerEnter.AddBound([town] { town->LoadMap(); });
    town->OnPlayerExit.AddBound([town] { town->RemovingMap(); });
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
