#include "content/scenes_essential/essential_scene.h"

#include "content/city/city_assets.h"
#include "content/city/city_objects.h"
#include "content/hud/driving_hud.h"
#include "content/hud/rate_popup.h"
#include "content/hud/tutorial_overlay.h"
#include "content/hud/widget_kit.h"
#include "content/map/map_library.h"
#include "content/scenes_essential/environment.h"
#include "content/scenes_essential/minimap_route.h"
#include "content/scenes_front/front_scenes.h"
#include "content/scenes_front/lobby_parts.h"
#include "content/stops/people_prefabs.h"
#include "content/test_road/test_road_scene.h"
#include "content/traffic/traffic_templates.h"
#include "core/audio_helpers.h"
#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "core/rate_manager.h"
#include "frontend/map_manager.h"
#include "platform/vehicle.h"
#include "platform/vehicle/bus_tuning.h"
#include "presentation/minimap_camera.h"
#include "traffic/ai_manager.h"
#include "traffic/spawn_check.h"
#include "traffic/spawn_sphere.h"
#include "traffic/traffic_layers.h"
#include "world/misc_manager.h"

namespace content {

namespace {

// Waypoints entering the outer sphere become traffic spawn candidates; those entering the inner one
// are too close to the bus and drop out again.
constexpr float kSpawnRadius = 120;
constexpr float kTooCloseRadius = 45;

void SpawnArea(engine::World& w, engine::GameObject* bus, const char* name, const char* tag, float radius) {
    if (bus->Find(name)) return;
    engine::GameObject* o = w.CreateObject(name, bus);
    o->tag = tag;
    o->layer = engine::kIgnoreRaycastLayer;
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(radius);
}

// The probe's box: a lane wide, from 24 m behind the spot to 10 m ahead of it, so that a vehicle
// standing there or coming up the lane close enough that it could not stop for a new one takes it.
const engine::Vec3 kProbeSize{3.0f, 2.0f, 34.0f};
constexpr float kProbeCentre = -7;

// The continuous spawner and its probe (inactive while idle; it hears only vehicles and the bus).
void BuildTrafficSpawner(engine::World& w) {
    engine::GameObject* root = w.CreateObject("SpawnSphere");
    root->SetActive(false);
    auto* sphere = root->AddComponent<SpawnSphere>();
    engine::GameObject* probe = w.CreateObject("SpawnCheck", root);
    probe->SetActive(false);
    probe->layer = ::traffic::kProbeLayer;
    auto* box = probe->AddComponent<engine::BoxCollider>();
    box->SetSize(kProbeSize);
    box->SetCenter({0, kProbeSize.y * 0.5f, kProbeCentre});
    box->SetTrigger(true);
    probe->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    sphere->checker = probe->AddComponent<SpawnCheck>();
    root->SetActive(true);
}

// The player's bus on the "Player" layer, where traffic's probes and player volumes hear it.
void PutOnPlayerLayer(engine::World& w, engine::GameObject* bus) {
    bus->layer = w.NameToLayer("Player");
    for (const char* part : {"Hull", "WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        if (engine::GameObject* o = bus->Find(part)) o->layer = bus->layer;
}

}  // namespace

void AddSpawnAreas(engine::World& w, engine::GameObject* bus) {
    SpawnArea(w, bus, "SpawnArea", "AddWaypoint", kSpawnRadius);
    SpawnArea(w, bus, "NearArea", "RemoveWaypoint", kTooCloseRadius);
}

engine::GameObject* BuildPlayerBus(engine::World& w) {
    engine::GameObject* bus = w.CreateObject("Bus");
    bus->tag = "Player";
    bus->layer = w.NameToLayer("Player");
    vehicle::BuildVehicle(*bus, vehicle::CityBusTuning());
    const city::CityAssets& a = city::Assets();
    city::Part(w, bus, "Body", a.unitBox, a.shelterRoof, {0, 0.45f, 0}, {2.5f, 2.9f, 12});
    AddSpawnAreas(w, bus);
    return bus;
}

namespace {

// The minimap: a camera high over the bus looking down, the bus's front up, drawn in a corner at
// the left of the screen (clear of the HUD's controls).
void AddMinimap(engine::World& w, engine::GameObject* bus) {
    engine::GameObject* o = w.CreateObject("MinimapCamera", bus);
    o->localPosition = {0, 90, 0};
    o->localRotation = engine::Euler(90, 0, 0);
    auto* cam = o->AddComponent<engine::Camera>();
    cam->fieldOfView = 45;
    cam->nearClipPlane = 40;
    cam->farClipPlane = 100;
    cam->depth = 1;
    cam->viewport = {0.012f, 0.4f, 0.15f, 0.27f};
    cam->backgroundColor = {0.3f, 0.45f, 0.3f, 1};
    o->AddComponent<MinimapCamera>();

    // The route to the next stop and the trip's terminal, seen by the minimap camera alone.
    engine::GameObject* route = w.CreateObject("MinimapRoute");
    route->SetActive(false);
    auto* r = route->AddComponent<MinimapRoute>();
    auto line = [&](const char* name, engine::Color colour, float width) {
        engine::GameObject* l = w.CreateObject(name, route);
        l->layer = kMinimapLayer;
        auto* lr = l->AddComponent<engine::LineRenderer>();
        lr->startWidth = lr->endWidth = width;
        lr->startColor = lr->endColor = colour;
        return lr;
    };
    r->toHalte = line("ToHalte", engine::Color{1, 0.75f, 0.1f, 1}, 5);
    r->toTerminal = line("ToTerminal", engine::Color{0.2f, 0.55f, 1, 1}, 4);
    route->SetActive(true);
}

}  // namespace

void BuildEssentialScene(engine::World& w, engine::Scene&) {
    // Objects are assembled inactive and switched on once their scene data is set, as a loaded scene's
    // objects wake with their data in place.
    w.CreateObject("GameManager")->AddComponent<GameManager>();
    // Plays audio items for scene controls for the whole run (one copy survives scene loads).
    w.CreateObject("AudioManager")->AddComponent<AudioManager>();
    auto* registry = w.CreateObject("AIManager")->AddComponent<AIManager>();
    registry->ais = traffic::TrafficTemplates();
    registry->maxAI = 10;  // until the HUD's first quality event
    BuildTrafficSpawner(w);
    registry->passengers = PassengerTemplates();
    engine::GameObject* hud = BuildDrivingHud(w, nullptr, false);
    // The frame-rate label (shown while MiscManager.isFPS is set) and the AI's sensor rays.
    auto* misc = w.CreateObject("MiscManager")->AddComponent<MiscManager>();
    misc->fpsLabel = hud::Readout(w, hud, "FpsLabel", hud::Place{{0, 1}, {140, -100}, {220, 28}}, "", 20);
    misc->fpsLabel->alignment = engine::Text::Align::Left;
    hud::BuildRatePopup(w, hud);
    hud::BuildTutorial(w, hud);
    lobby::AddNotificationManager(w);                // the one from the lobby stays, when there was one
    engine::GameObject* bus = BuildTestBus(w, hud);  // built inactive
    PutOnPlayerLayer(w, bus);
    AddSpawnAreas(w, bus);

    // The camera follows the bus; the city's spawn point shows it (and the HUD) with the bus.
    engine::GameObject* cam = w.CreateObject("MainCamera");
    cam->SetActive(false);
    auto* view = cam->AddComponent<engine::Camera>();
    view->farClipPlane = 1500;
    view->cullingMask &= ~(1u << kMinimapLayer);
    auto* follow = cam->AddComponent<vehicle::VehicleCamera>();
    follow->target = bus->GetComponent<vehicle::CarController>();
    follow->cabAnchor = bus->FindDeep("CabEye");
    follow->doorAnchor = bus->FindDeep("DoorView");
    follow->fixedViews.push_back(bus->Find("CabinView"));
    bus->GetComponent<BusElementAssistant>()->cam = follow;
    AddMinimap(w, bus);
    bus->SetActive(true);

    engine::GameObject* sun = w.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->shadows = true;
    w.renderSettings().sun = light;
    BuildEnvironment(w, light, bus);

    engine::GameObject* loader = w.CreateObject("MapManager");
    loader->SetActive(false);
    engine::GameObject* canvas =
        TitleCanvas(w, "LoadingMapCanvas", "Memuat kota...", loader, "Loading the city...");
    canvas->SetActive(false);
    auto* maps = loader->AddComponent<MapManager>();
    maps->loadMap = true;
    maps->cities = map::ShippedMapNames();
    maps->canv = canvas;
    loader->SetActive(true);
}

}  // namespace content
