#include "content/test_road/test_road_scene.h"

#include <fmt/format.h>

#include "content/hud/driving_hud.h"
#include "content/test_road/test_road_stop.h"
#include "core/bus_element_assistant.h"
#include "core/check_point.h"
#include "core/game_manager.h"
#include "core/strobo_controller.h"
#include "passengers/intererior_chair.h"
#include "passengers/passenger_behaviour.h"
#include "passengers/passenger_waypoint.h"
#include "platform/vehicle/bus_tuning.h"
#include "traffic/ai_manager.h"

namespace content {

namespace {

constexpr int kSeats = 20;

engine::GameObject* Child(engine::World& w, const char* name, engine::GameObject* parent, engine::Vec3 at,
                          bool active = true) {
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
    static const engine::Prefab tpl{"TestPassenger", [](engine::World& w) {
                                        auto* o = w.CreateObject("Passenger");
                                        o->AddComponent<PassengerBehaviour>();
                                        return o;
                                    }};
    return tpl;
}

// Door steps: outside (0) → step (1) → inside (2), linked both ways.
void BuildStairs(engine::World& w, engine::GameObject* bus, BusElementAssistant& b) {
    const engine::Vec3 at[] = {{-1.8f, 0.0f, 4.5f}, {-1.2f, 0.4f, 4.5f}, {-0.6f, 0.8f, 4.5f}};
    for (int i = 0; i < 3; ++i)
        b.stair.push_back(Child(w, "Stair", bus, at[i])->AddComponent<PassengerWaypoint>());
    for (int i = 0; i < 2; ++i) {
        b.stair[i]->nextTargets.push_back(b.stair[i + 1]);
        b.stair[i + 1]->previousTarget.push_back(b.stair[i]);
    }
    b.driverSeat = Child(w, "DriverSeat", bus, {0.6f, 1.0f, 5.0f})->AddComponent<PassengerWaypoint>();
}

void BuildLights(engine::World& w, engine::GameObject* bus, BusElementAssistant& b) {
    b.lights = Child(w, "Lights", bus, {0, 1.0f, 6.0f}, false);
    b.lightLeft = Child(w, "BeamLeft", b.lights, {-0.9f, 0, 0})->AddComponent<engine::BeamProjector>();
    b.lightRight = Child(w, "BeamRight", b.lights, {0.9f, 0, 0})->AddComponent<engine::BeamProjector>();
    b.lightFlare1 = Child(w, "Flare1", bus, {-0.9f, 1.0f, 6.05f});
    b.lightFlare2 = Child(w, "Flare2", bus, {0.9f, 1.0f, 6.05f});
    b.lampMaterial = std::make_shared<engine::Material>();
    b.lampMaterial->name = "Lamp";
    b.seinKiri = Child(w, "SeinKiri", bus, {-1.2f, 1.0f, 6.0f}, false);
    b.seinKanan = Child(w, "SeinKanan", bus, {1.2f, 1.0f, 6.0f}, false);
    if (!b.binarSeinKiri) b.binarSeinKiri = Child(w, "BinarSeinKiri", bus, {-0.3f, 1.4f, 5.5f}, false);
    if (!b.binarSeinKanan) b.binarSeinKanan = Child(w, "BinarSeinKanan", bus, {0.3f, 1.4f, 5.5f}, false);
}

void BuildBody(engine::World& w, engine::GameObject* bus, BusElementAssistant& b) {
    b.bodySHD = Child(w, "BodySHD", bus, {0, 0, 0});
    b.sideMirror = Child(w, "SideMirror", bus, {-1.4f, 2.0f, 5.8f}, false);
    b.liveryMaterial = std::make_shared<engine::Material>();
    b.kacaMaterial = std::make_shared<engine::Material>();
    b.velgMaterial = std::make_shared<engine::Material>();
    for (int i = 0; i < 4; ++i) {
        auto tex = std::make_shared<engine::Texture>();
        tex->name = fmt::format("Livery{}", i);
        b.livery.push_back(tex);
        b.velgOffset.push_back({0.25f * static_cast<float>(i), 0.0f});
    }
    for (int i = 0; i < 2; ++i) {
        b.bumperFront.push_back(std::make_shared<engine::Mesh>());
        b.bumperRear.push_back(std::make_shared<engine::Mesh>());
    }
    b.frontBumperMeshFilter =
        Child(w, "FrontBumper", bus, {0, 0.4f, 6.1f}, false)->AddComponent<engine::MeshRenderer>();
    b.rearBumperMeshFilter =
        Child(w, "RearBumper", bus, {0, 0.4f, -6.1f}, false)->AddComponent<engine::MeshRenderer>();
    b.strobo = Child(w, "Strobo", bus, {0, 3.0f, 5.5f}, false);
    b.stroboController = b.strobo->AddComponent<StroboController>();
    b.stroboController->stroboAnim.push_back(b.strobo->AddComponent<engine::Animator>());
    b.stroboController->strobeListMat = std::make_shared<engine::Material>();
    b.stroboController->strobeListColor = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0.6f, 0, 1}};
}

}  // namespace

engine::GameObject* BuildTestBus(engine::World& w, engine::GameObject* hud) {
    auto* bus = w.CreateObject("Bus");
    bus->tag = "Player";
    bus->SetActive(false);
    vehicle::CarController* car = vehicle::BuildVehicle(*bus, vehicle::CityBusTuning());
    if (auto* hull = bus->Find("Hull")) hull->tag = "Player";

    auto* interior = Child(w, "Interior", bus, {0, 1.0f, 0});
    auto* seats = interior->AddComponent<IntereriorChair>();
    for (int i = 0; i < kSeats; ++i) {
        const float row = static_cast<float>(i / 4), col = static_cast<float>(i % 4);
        seats->chairs.push_back(Child(w, "Seat", interior, {-0.9f + 0.6f * col, 0, 3.0f - 0.9f * row}));
    }

    auto* b = bus->AddComponent<BusElementAssistant>();
    b->doorAnim = Child(w, "Door", bus, {-1.25f, 1.0f, 4.5f})->AddComponent<engine::Animator>();
    b->doorAnim->AddState("Door", 1.0f, false);
    b->wiperAnim = Child(w, "Wiper", bus, {0, 2.0f, 6.0f})->AddComponent<engine::Animator>();
    b->supirGO = Child(w, "Supir", bus, {0.6f, 1.0f, 5.0f});
    b->sceneTilangGO = Child(w, "SceneTilang", nullptr, {0, 0, 0}, false);
    b->bonusDistance = 10;
    if (hud) ConnectHudToBus(*hud, *b);
    BuildStairs(w, bus, *b);
    BuildLights(w, bus, *b);
    BuildBody(w, bus, *b);
    (void)car;
    return bus;
}

void BuildTestRoadScene(engine::World& w, engine::Scene&) {
    auto* ground = Child(w, "Road", nullptr, {0, -0.5f, kTestRoadLength / 2});
    Box(ground, {40, 1, kTestRoadLength + 100}, false);

    w.CreateObject("GameManager")->AddComponent<GameManager>();
    auto* ai = w.CreateObject("AIManager")->AddComponent<AIManager>();
    ai->passengers.push_back(&PassengerTemplate());

    auto* hud = BuildDrivingHud(w, nullptr, false);
    auto* bus = BuildTestBus(w, hud);

    auto* camObj = w.CreateObject("Camera");
    camObj->AddComponent<engine::Camera>();
    auto* cam = camObj->AddComponent<vehicle::VehicleCamera>();
    cam->target = bus->GetComponent<vehicle::CarController>();
    cam->cabAnchor = Child(w, "CabAnchor", bus, {0.6f, 2.2f, 5.2f});
    cam->doorAnchor = Child(w, "DoorAnchor", bus, {-3.0f, 2.0f, 6.0f});
    auto* b = bus->GetComponent<BusElementAssistant>();
    b->cam = cam;
    camObj->SetActive(false);  // SpawnBus shows the camera and the HUD

    auto* stop = Child(w, "Halte", nullptr, {-1.0f, 1.5f, kTestRoadStopAt});
    Box(stop, {8, 3, 14}, true);
    auto* stopComp = stop->AddComponent<TestRoadStop>();
    stopComp->onArrive.AddBound([stopComp] {
        ++stopComp->doorOpenings;
        engine::log::Info("halte: door open");
    });

    int n = 0;
    for (float z = kTestRoadCheckpointEvery; z < kTestRoadLength; z += kTestRoadCheckpointEvery) {
        auto* cp = Child(w, "CheckPoint", nullptr, {0, 2.0f, z});
        Box(cp, {30, 4, 2}, true);
        cp->AddComponent<CheckPoint>()->map = kTestRoadScene;
        cp->name = fmt::format("CheckPoint{}", ++n);
    }

    bus->SetActive(true);
    BusElementAssistant::SpawnBus({0, 0, 0}, engine::Quat{1, 0, 0, 0});
}

}  // namespace content
