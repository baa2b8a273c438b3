/*
 * Builds a drivable test world in one pass: the ground and its visible road, the managers, the
 * HUD, the bus, the camera, then one halte and a row of checkpoints. BuildTestBus puts the vehicle
 * and model together on an inactive object, and the Wire helpers copy the model's parts into the
 * BusElementAssistant, which the rest of the scene works through. The HUD has to exist before the
 * bus, and the camera needs the finished bus for its anchors. The bus is switched on and spawned
 * last, once everything it refers to is in place.
 */
#include "content/test_road/test_road_scene.h"

#include <fmt/format.h>

#include "content/city/city_assets.h"
#include "content/city/city_objects.h"
#include "content/hud/driving_hud.h"
#include "content/models/animation_events.h"
#include "content/models/bus_model.h"
#include "content/models/mesh_builder.h"
#include "content/models/textures.h"
#include "content/models/wheel_poses.h"
#include "content/stops/people_prefabs.h"
#include "content/test_road/cab_instruments.h"
#include "content/test_road/test_road_stop.h"
#include "content/test_road/tilang_rig.h"
#include "core/audio_helpers.h"
#include "core/bus_element_assistant.h"
#include "core/check_point.h"
#include "core/copy_wheel.h"
#include "core/fall_guard.h"
#include "core/game_manager.h"
#include "core/signal_sounds.h"
#include "core/strobe_light_controller.h"
#include "core/strobo_controller.h"
#include "passengers/intererior_chair.h"
#include "passengers/passenger_behaviour.h"
#include "passengers/passenger_waypoint.h"
#include "platform/vehicle/bus_tuning.h"
#include "traffic/ai_manager.h"

namespace content {

namespace {

constexpr int kSeats = 20;

engine::GameObject* Child(engine::World& w, const std::string& name, engine::GameObject* parent,
                          engine::Vec3 at, bool active = true) {
    auto* o = w.CreateObject(name, parent);
    o->localPosition = at;
    o->SetActive(active);
    return o;
}

engine::BoxCollider* Box(engine::GameObject* o, engine::Vec3 size, bool trigger) {
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
}

// A seated-passenger figure, handed out by the pool when a saved trip is continued.
const engine::Prefab& PassengerTemplate() {
    // Built once, on the first call, and kept for the whole run, so the address handed to the
    // AIManager in BuildTestRoadScene stays valid.
    static const engine::Prefab tpl{"TestPassenger", [](engine::World& w) {
                                        auto* o = w.CreateObject("Passenger");
                                        o->AddComponent<PassengerBehaviour>();
                                        return o;
                                    }};
    return tpl;
}

// The stairs of the model as a walking path, linked both ways: outside (0) to inside (last).
void WireStairs(engine::World& w, const models::BusParts& parts, BusElementAssistant& b) {
    for (auto* step : parts.stairs) b.stair.push_back(step->AddComponent<PassengerWaypoint>());
    // Writing the test as i + 1 < size keeps an empty stair list from wrapping below zero, as
    // size() - 1 would. With three steps the links are 0-1 and 1-2; step 0 gets no previous target
    // here and step 2 no next one.
    for (std::size_t i = 0; i + 1 < b.stair.size(); ++i) {
        b.stair[i]->nextTargets.push_back(b.stair[i + 1]);
        b.stair[i + 1]->previousTarget.push_back(b.stair[i]);
    }
    if (parts.driverSeat) b.driverSeat = parts.driverSeat->AddComponent<PassengerWaypoint>();
    (void)w;
}

// The strobe rig's points, the winkers' clicks, the wipers' swish, the drawn wheels and a dummy
// tag axle under the double-deck body.
void WireSignals(engine::World& w, const models::BusParts& parts, BusElementAssistant& b) {
    if (parts.strobo) {
        auto* strobe = parts.strobo->AddComponent<StrobeLightController>();
        // The emitters only supply data here: place in the parent's frame, size and colour are
        // copied into the controller's decal list.
        for (engine::ParticleEmitter* e : parts.strobePoints)
            strobe->decalData.emplace_back(e->go().localPosition, e->size, e->color);
        strobe->colorGradient.keys = {{0.0f, {1, 0.1f, 0.1f, 1}},
                                      {0.35f, {1, 0.85f, 0.2f, 1}},
                                      {0.65f, {0.15f, 0.35f, 1, 1}},
                                      {1.0f, {1, 1, 1, 1}}};
        parts.strobo->AddComponent<models::StrobeCuePlayer>();
    }
    for (engine::GameObject* sein : {parts.seinKiri, parts.seinKanan}) {
        if (!sein) continue;
        sein->AddComponent<SeinSound>();
        sein->AddComponent<models::RigEventSender>();
    }
    if (parts.wiperAnimator) {
        parts.wiperAnimator->go().AddComponent<WiperSound>();
        parts.wiperAnimator->go().AddComponent<models::RigEventSender>();
    }
    // The drawn wheels follow the car controller, so the vehicle has to be on the bus before this
    // runs; without one, no WheelPoses is added.
    if (auto* car = b.go().GetComponent<vehicle::CarController>()) {
        auto* poses = b.go().AddComponent<models::WheelPoses>();
        poses->car = car;
        for (int i = 0; i < 4; ++i) poses->visuals[static_cast<std::size_t>(i)] = parts.wheels[i];
    }
    if (parts.bodySDD) {
        // Wheels 2 and 3 are the rear pair; each gets a look-alike on the double-deck body, so the
        // extra axle belongs to that body's object.
        for (int i : {2, 3}) {
            engine::GameObject* rear = parts.wheels[i];
            if (!rear) continue;
            engine::GameObject* dummy = w.CreateObject(rear->name + "Tag", parts.bodySDD);
            // The 1.35 m are taken along world z, which is straight behind the wheel only while
            // the bus stands unrotated, as it does during building.
            dummy->SetPosition(rear->position() + engine::Vec3(0, 0, -1.35f));
            // Only direct children with a renderer are copied. A copy takes over the mesh and
            // materials of the original and keeps its offset to the wheel; CopyWheel is then given
            // the real wheel as its source.
            for (engine::GameObject* part : rear->children()) {
                auto* r = part->GetComponent<engine::MeshRenderer>();
                if (!r) continue;
                auto* copy = w.CreateObject(part->name, dummy);
                copy->localPosition = part->localPosition;
                copy->localRotation = part->localRotation;
                auto* cr = copy->AddComponent<engine::MeshRenderer>();
                cr->SetMesh(r->mesh);
                cr->materials = r->materials;
            }
            dummy->AddComponent<CopyWheel>()->wheel = rear;
        }
    }
    // The air brakes hiss as the bus first appears.
    b.go().AddComponent<PlaySoundOnStart>()->audioID = "Spok2";
}

void WireModel(engine::World& w, const models::BusParts& parts, BusElementAssistant& b) {
    b.bodySHD = parts.bodySHD;
    b.liveryMaterial = parts.liveryMaterial;
    b.kacaMaterial = parts.kacaMaterial;
    b.velgMaterial = parts.velgMaterial;
    b.lampMaterial = parts.lampMaterial;
    // These lists are filled in index order, so entry i is livery, rim or bumper number i; front
    // and rear bumpers share one index.
    for (int i = 0; i < models::kLiveryCount; ++i) b.livery.push_back(models::LiveryTexture(i));
    for (int i = 0; i < models::kRimCount; ++i) b.velgOffset.push_back(models::RimOffset(i));
    for (int i = 0; i < models::kBumperCount; ++i) {
        b.bumperFront.push_back(models::FrontBumperMesh(i));
        b.bumperRear.push_back(models::RearBumperMesh(i));
    }
    b.frontBumperMeshFilter = parts.frontBumper;
    b.rearBumperMeshFilter = parts.rearBumper;
    b.doorAnim = parts.doorAnimator;
    b.wiperAnim = parts.wiperAnimator;
    b.lights = parts.lights;
    b.lightFlare1 = parts.lightFlare1;
    b.lightFlare2 = parts.lightFlare2;
    b.lightLeft = parts.lightLeft;
    b.lightRight = parts.lightRight;
    b.seinKiri = parts.seinKiri;
    b.seinKanan = parts.seinKanan;
    // A lamp object already set on the bus is kept; the model's own is only the fallback.
    if (!b.binarSeinKiri) b.binarSeinKiri = parts.binarSeinKiri;
    if (!b.binarSeinKanan) b.binarSeinKanan = parts.binarSeinKanan;
    b.strobo = parts.strobo;
    if (parts.strobo) {
        // The controller is added before WireSignals puts the StrobeLightController on the same
        // object. Its colour list is filled by variation number, like the liveries.
        b.stroboController = parts.strobo->AddComponent<StroboController>();
        if (parts.stroboAnimator) b.stroboController->stroboAnim.push_back(parts.stroboAnimator);
        b.stroboController->strobeListMat = parts.strobeBarMaterial;
        for (int i = 0; i < models::kStrobeVariations; ++i)
            b.stroboController->strobeListColor.push_back(models::StrobeBarColor(i));
    }
    WireSignals(w, parts, b);
    b.supirGO = parts.supir;
    if (parts.dashboard) {
        auto* instruments = parts.root->AddComponent<CabInstruments>();
        // The car comes from the model's root, which is the bus itself, so BuildVehicle must have
        // run by now. CabInstruments does nothing while either pointer is null.
        instruments->car = parts.root->GetComponent<vehicle::CarController>();
        instruments->dashboard = parts.dashboard->GetComponent<models::BusDashboard>();
    }
    b.sideMirror = w.CreateObject("SideMirror", parts.root);
    b.sideMirror->SetActive(false);
    WireStairs(w, parts, b);
}

// What the player sees of the test road: grass, one wide lane of asphalt between edge lines, and a
// shelter at the halte on the left (traffic keeps left). The colliders are the plain boxes above.
void ShowRoad(engine::World& w) {
    const city::CityAssets& a = city::Assets();
    // The drawn road runs from z = -50 to 2050, the same stretch the ground collider covers, so
    // there is road behind the bus at its start and beyond the end.
    constexpr float z0 = -50, z1 = kTestRoadLength + 50, half = 3.5f;
    auto surface = [&](const char* name, const city::MaterialPtr& material, float x0, float x1, float y,
                       float uvMetres) {
        models::MeshBuilder m(name);
        m.Ribbon({{x0, z0}, {x0, z1}}, {{x1, z0}, {x1, z1}}, y, uvMetres);
        auto* o = w.CreateObject(name);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetMesh(m.Finish());
        r->materials = {material};
        r->castShadows = false;
    };
    // The heights differ by a few centimetres so that overlapping surfaces don't flicker: grass
    // lowest, asphalt above it, lines on top. With half = 3.5 the left line runs from x = -3.3 to
    // -3.15, and the right one mirrors it.
    surface("Grass", a.grass, -100, 100, -0.03f, 8);
    surface("Asphalt", a.asphalt, -half, half, 0.005f, 4);
    surface("EdgeLineLeft", a.markingWhite, -half + 0.2f, -half + 0.35f, 0.02f, 1);
    surface("EdgeLineRight", a.markingWhite, half - 0.35f, half - 0.2f, 0.02f, 1);
    city::Part(w, nullptr, "Shelter", a.unitBox, a.shelterRoof, {-half - 2.0f, 0, kTestRoadStopAt},
               {2.0f, 2.6f, 6.0f}, 0);
}

}  // namespace

// Returns the bus still inactive; the caller switches it on when the scene is complete. The order
// inside counts: vehicle, then model, then the assistant that the Wire helpers fill.
engine::GameObject* BuildTestBus(engine::World& w, engine::GameObject* hud) {
    auto* bus = w.CreateObject("Bus");
    bus->tag = "Player";
    // The layer facilities tell the player's bus by (toll barriers); the hull takes it over.
    bus->layer = w.NameToLayer("Player");
    bus->SetActive(false);
    models::BusOptions options;
    // Four seats to a row, so 20 seats make 5 rows; a count that isn't a multiple of 4 would be
    // rounded down.
    options.seatRows = kSeats / 4;
    // The body first: tearing the world down then takes the rigid body before anything else.
    vehicle::BuildVehicle(*bus, vehicle::CityBusTuning());
    const models::BusParts parts = models::BuildBus(w, options, bus);
    if (auto* hull = bus->Find("Hull")) hull->tag = "Player";

    // A model without an interior object gets an empty one, so the chair component always has a
    // place to sit.
    auto* seatSet = parts.interior ? parts.interior : w.CreateObject("Interior", bus);
    auto* seats = seatSet->AddComponent<IntereriorChair>();
    seats->chairs = parts.seats;

    bus->AddComponent<FallGuard>();
    auto* b = bus->AddComponent<BusElementAssistant>();
    b->bonusDistance = 10;
    if (hud) ConnectHudToBus(*hud, *b);
    WireModel(w, parts, *b);
    // This has to follow WireModel: both set driverSeat, and the waypoint by the front door made
    // here is the one that must remain.
    WireTilang(w, *b);
    BuildConductor(w, *b);
    // A view from the front of the cabin back along the aisle (a fixed view of the bus's camera: it
    // looks at the middle of the bus).
    Child(w, "CabinView", bus, {-0.15f, 2.6f, 5.3f});
    return bus;
}

void BuildTestRoadScene(engine::World& w, engine::Scene&) {
    // The box is 1 m thick with its centre at y = -0.5, so its top lies at y = 0. Centred on z =
    // 1000 and 2100 m long, it reaches from -50 to 2050.
    auto* ground = Child(w, "Road", nullptr, {0, -0.5f, kTestRoadLength / 2});
    Box(ground, {40, 1, kTestRoadLength + 100}, false);
    ShowRoad(w);

    w.CreateObject("GameManager")->AddComponent<GameManager>();
    auto* ai = w.CreateObject("AIManager")->AddComponent<AIManager>();
    ai->passengers.push_back(&PassengerTemplate());

    auto* hud = BuildDrivingHud(w, nullptr, false);
    auto* bus = BuildTestBus(w, hud);

    auto* camObj = w.CreateObject("Camera");
    camObj->AddComponent<engine::Camera>();
    auto* cam = camObj->AddComponent<vehicle::VehicleCamera>();
    cam->target = bus->GetComponent<vehicle::CarController>();
    // These anchors sit somewhere inside the model, hence the deep search; CabinView is a direct
    // child of the bus, so the plain Find is enough.
    cam->cabAnchor = bus->FindDeep("CabEye");
    cam->doorAnchor = bus->FindDeep("DoorView");
    cam->fixedViews.push_back(bus->Find("CabinView"));
    auto* b = bus->GetComponent<BusElementAssistant>();
    b->cam = cam;
    camObj->SetActive(false);  // SpawnBus shows the camera and the HUD

    // The volume spans x from -5 to 3 and z from 143 to 157, so it covers the left part of the
    // lane and the edge beside it.
    auto* stop = Child(w, "Halte", nullptr, {-1.0f, 1.5f, kTestRoadStopAt});
    Box(stop, {8, 3, 14}, true);
    auto* stopComp = stop->AddComponent<TestRoadStop>();
    // The event is a member of stopComp, so the captured pointer is good for as long as the event
    // itself exists.
    stopComp->onArrive.AddBound([stopComp] {
        ++stopComp->doorOpenings;
        engine::log::Info("halte: door open");
    });

    int n = 0;
    // Checkpoints stand at 250, 500 and so on up to 1750 m, seven in all; the strict comparison
    // leaves out the road's end at 2000. The numbers in their names start at 1.
    for (float z = kTestRoadCheckpointEvery; z < kTestRoadLength; z += kTestRoadCheckpointEvery) {
        auto* cp = Child(w, "CheckPoint", nullptr, {0, 2.0f, z});
        Box(cp, {30, 4, 2}, true);
        cp->AddComponent<CheckPoint>()->map = kTestRoadScene;
        cp->name = fmt::format("CheckPoint{}", ++n);
    }

    // Activation waits until the camera, stop and checkpoints exist. SpawnBus follows it and puts
    // the bus at the origin, unrotated, facing along +z.
    bus->SetActive(true);
    BusElementAssistant::SpawnBus({0, 0, 0}, engine::Quat{1, 0, 0, 0});
}

}  // namespace content
