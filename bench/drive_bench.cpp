// One steady-state driving frame: the player's bus with its Bullet controller, the trip hub, the
// driving HUD with the wallet under its canvas, on the "TestRoad" scene (a road, a halte and
// checkpoint volumes). The bus holds ~30 km/h; each frame is one Step of 1/60 s (Update plus the
// 50 Hz fixed steps due). Reports µs per frame and heap allocations per frame.
//
// In the city ("Jakarta", which the driving scene adds) an AI driver on the player's bus follows the
// lane waypoints from the spawn point.
//
// The measured stretch of the test road ends before the halte's volume (its door button and the
// checkpoints' saves are events, not frame work), so every case runs a fixed number of frames: the
// ones the bus needs from 60 m to about 125 m. The city cases run as many.
//
// BM_SimulatedSecondInCity drives the bus the same way in each shipped city and in "JakartaTwin", a
// synthetic city twice the size of Jakarta (a second copy of its map built into the loaded city's
// scene, 20 km away), and reports the
// CPU time of one simulated second (60 frames): a frame's cost should follow what moves and what is
// seen, not how much of the city exists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "content/city/city_builder.h"
#include "content/hud/hud_names.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "content/test_road/test_road_scene.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "traffic/waypoint.h"

namespace {

constexpr float kFrameDt = 1.0f / 60.0f;
constexpr float kCruiseKmh = 30;
constexpr float kMeasureFromZ = 60;   // up to speed
constexpr int kMeasuredFrames = 460;  // ~64 m at 30 km/h: the bus's nose stays short of the halte (143 m)

enum class Sound { Recording, OpenAl };

struct Setup {
    Sound sound = Sound::Recording;
    // Headlights, hazards, wipers, strobe and the cab view on, and passengers seated.
    bool everything = false;
    // Drive the start city (added by the driving scene) instead of the test road.
    bool city = false;
    std::string cityName = "Jakarta";
    // A second copy of the city's map in its scene, far out of sight: twice the city.
    bool twin = false;
};

constexpr float kTwinOffset = 20000;
void AddTwin(engine::World& world, const std::string& city) {
    const content::map::MapLoad load = content::map::LoadShippedMap(city);
    engine::Scene* scene = world.GetScene(city);
    if (!load.ok() || !scene) return;
    engine::Scene* active = world.activeScene();
    world.SetActiveScene(scene);
    engine::GameObject* copy = content::city::BuildCity(world, load.map);
    copy->localPosition += engine::Vec3(kTwinOffset, 0, 0);
    world.SetActiveScene(active);
}

constexpr float kCityWarmUpSeconds = 20;
constexpr int kCityRoutePoints = 400;

constexpr int kSeatedPassengers = 12;

// The driving world as the game assembles it, warmed up to a steady drive.
class DrivingWorld {
  public:
    DrivingWorld(std::uint64_t seed, Setup setup) {
        engine::ResetStatics();
        engine::InstallSettings(engine::MakeMemorySettings());
        save::Install(save::MakeMemoryStore());
        const Sound sound = setup.sound;
        if (sound == Sound::OpenAl) {
            setenv("ALSOFT_DRIVERS", "null", 0);  // a silent device where there is no sound card
            audio::Install(audio::MakeOpenAlBackend());
        } else {
            audio::Install(std::make_unique<audio::RecordingBackend>());
        }
        openAl_ = sound == Sound::OpenAl;
        world_ = std::make_unique<engine::World>(seed);
        content::RegisterScenes(*world_);
        city_ = setup.cityName;
        twin_ = setup.twin;
        if (setup.city)
            EnterCity();
        else
            EnterTestRoad();
        for (int i = 0; i < 30; ++i) world_->Step(kFrameDt);  // settle on the suspension
        if (setup.everything) EverythingOn();
        car_->StartEngine();
        if (openAl_) engineLoop_ = audio::PlayAt(audio::kEngineLoop, &car_->go(), 0.6f);
        if (setup.city)
            for (int i = 0; i < static_cast<int>(kCityWarmUpSeconds / kFrameDt); ++i) Frame();
        else
            while (car_->go().position().z < kMeasureFromZ) Frame();
    }
    ~DrivingWorld() {
        world_.reset();
        audio::Install(std::make_unique<audio::RecordingBackend>());
        engine::ResetStatics();
    }

    // One frame with a driver holding the cruising speed on the HUD's gas pedal (in the city an AI
    // driver steers the bus along the lanes), and, with the OpenAL
    // backend, what the app does each frame: the engine loop follows the rpm, the listener the
    // camera, the backend its frame work.
    void Frame() {
        if (!car_->aiControlled) car_->gasPedal->pressed = car_->speed < kCruiseKmh;
        world_->Step(kFrameDt);
        if (openAl_) {
            auto& sound = audio::Manager();
            sound.SetPitch(engineLoop_, std::max(car_->engineRPM, 1.0f) / audio::kEngineLoopRpm);
            sound.SetListener(car_->go().position(), car_->go().rotation());
            sound.Update(world_->deltaTime());
        }
    }
    vehicle::CarController& car() { return *car_; }
    engine::World& world() { return *world_; }

  private:
    void EnterTestRoad() {
        world_->LoadSceneNow(content::kTestRoadScene);
        car_ = BusElementAssistant::Vehicle();
        BusElementAssistant::SpawnBus({0, 0, 5}, engine::Quat{1, 0, 0, 0});
    }

    // The driving scene adds the city in the background and places the bus at its spawn point; an
    // AI driver on the player's bus follows the lane waypoints from there.
    void EnterCity() {
        engine::Settings().SetString("StartCity", city_);
        world_->LoadSceneNow("Essential");
        for (int i = 0; i < 60 && !world_->GetScene(city_); ++i) world_->Step(kFrameDt);
        if (twin_) AddTwin(*world_, city_);
        world_->Step(kFrameDt);
        car_ = BusElementAssistant::Vehicle();
        auto* routeObj = world_->CreateObject("PlayerRoute");
        auto* route = routeObj->AddComponent<vehicle::AIRoute>();
        route->loop = false;
        for (const Waypoint* w = WaypointAhead(); w && route->Count() < kCityRoutePoints;
             w = w->nextTargets.empty() ? nullptr : w->nextTargets.front())
            world_->CreateObject("Point", routeObj)->SetPosition(w->go().position());
        auto* driver = car_->go().AddComponent<vehicle::AIDriver>();
        driver->route = route;
        driver->maximumSpeed = kCruiseKmh;
    }

    // The nearest lane waypoint ahead of the bus on a lane running its way.
    const Waypoint* WaypointAhead() const {
        const engine::Vec3 at = car_->go().position();
        const engine::Vec3 forward = car_->go().forward();
        const engine::Scene* city = world_->GetScene(city_);
        const Waypoint* best = nullptr;
        float bestDistance = 1e30f;
        for (const Waypoint* w : world_->FindObjectsOfType<Waypoint>()) {
            const engine::Vec3 d = w->go().position() - at;
            const float distance = glm::length(d);
            const bool ahead = glm::dot(d, forward) > 0.8f * distance;
            const bool sameWay = glm::dot(w->go().forward(), forward) > 0.7f;
            const bool onRoad = w->go().scene() == city;  // not the bus's own stairs
            if (!onRoad || distance < 3 || !ahead || !sameWay || w->nextTargets.empty() ||
                distance >= bestDistance)
                continue;
            best = w;
            bestDistance = distance;
        }
        return best;
    }

    void EverythingOn() {
        using ESM = EasySaveManager;
        auto& bus = *BusElementAssistant::_Instance;
        bus.ToggleLight();
        bus.ToggleEmergency();
        BusElementAssistant::ToggleWiper();
        ESM::USED_STROBO(0);
        bus.ToggleStrobo();
        if (bus.cam) bus.cam->SwitchCamera(vehicle::VehicleCamera::Cab);
        auto& store = save::Store();
        store.Save(ESM::LAST_PASSENGER, kSeatedPassengers);
        store.Save(ESM::LAST_POS, car_->go().position());
        BusElementAssistant::ContinueLastSession();
    }

    std::unique_ptr<engine::World> world_;
    std::string city_;
    bool twin_ = false;
    vehicle::CarController* car_ = nullptr;
    audio::Voice engineLoop_;
    bool openAl_ = false;
};

void RunDrive(benchmark::State& state, Setup setup) {
    DrivingWorld drive(7, setup);
    const engine::Vec3 start = drive.car().go().position();
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        drive.Frame();
        ++frames;
    }
    const auto allocations = bench::Allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["kmh"] = drive.car().speed;
    state.counters["passengers"] = BusElementAssistant::TotalPassenger();
    state.counters["metres"] = glm::distance(drive.car().go().position(), start);
}

void BM_DriveTestRoad(benchmark::State& state) {
    RunDrive(state, Setup{});
}
BENCHMARK(BM_DriveTestRoad)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames)->Repetitions(3);

void BM_DriveTestRoadEverythingOn(benchmark::State& state) {
    RunDrive(state, Setup{Sound::Recording, true});
}
BENCHMARK(BM_DriveTestRoadEverythingOn)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(3);

void BM_DriveTestRoadEverythingOnOpenAl(benchmark::State& state) {
    RunDrive(state, Setup{Sound::OpenAl, true});
}
BENCHMARK(BM_DriveTestRoadEverythingOnOpenAl)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(3);

void BM_DriveCity(benchmark::State& state) {
    RunDrive(state, Setup{Sound::Recording, false, true});
}
BENCHMARK(BM_DriveCity)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames)->Repetitions(3);

// Index 0..4: the shipped cities; 5: Jakarta twice.
void BM_SimulatedSecondInCity(benchmark::State& state) {
    const auto& maps = content::map::ShippedMapNames();
    const auto index = static_cast<std::size_t>(state.range(0));
    const bool twin = index >= maps.size();
    Setup setup{Sound::Recording, false, true, twin ? "Jakarta" : maps[index], twin};
    DrivingWorld drive(7, setup);
    const engine::Vec3 start = drive.car().go().position();
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) drive.Frame();
        frames += 60;
    }
    state.SetLabel((twin ? std::string("JakartaTwin") : setup.cityName) + " (one simulated second)");
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["components"] = static_cast<double>(drive.world().liveComponents().size());
    state.counters["metres"] = glm::distance(drive.car().go().position(), start);
}
BENCHMARK(BM_SimulatedSecondInCity)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
