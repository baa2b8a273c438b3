// The frame spike of a town connector: the bus drives from Semarang along SMG-JGJ into Jogjakarta
// (placed along the kerb lane at 30 m/s, 30 frames a second) while the connectors add the road and
// the next city in the background and remove the maps left behind. Reports the median and the worst
// frame of the drive, and the worst over the median (the goal: at most 3); beside them the worst
// frame while a map was being added or removed and the worst of the other frames, so that a load
// spike and the drive's own ups and downs can be told apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "content/map/map_library.h"
#include "content/scenes.h"
#include "frontend/player_bus.h"
#include "platform/engine.h"
#include "platform/save.h"
#include "platform/vehicle.h"

namespace {

struct Leg {
    const char* map;
    const char* road;
    float to;  // metres along the road
};

void BM_ConnectorDrive(benchmark::State& state) {
    std::vector<double> frames;
    double worstLoading = 0, worstOther = 0;
    int loadingFrames = 0;
    int loads = 0;
    for (auto _ : state) {
        engine::ResetStatics();
        engine::InstallSettings(engine::MakeMemorySettings());
        save::Install(save::MakeMemoryStore());
        engine::Settings().SetString("StartCity", "Semarang");
        engine::World world(1);
        content::RegisterScenes(world);
        world.sceneLoaded.push_back([&](engine::Scene&) { ++loads; });
        world.LoadSceneNow("Essential");
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 30);
        vehicle::CarController* bus = frontend::PlayerVehicle(world);
        frames.clear();
        loads = 0;
        worstLoading = worstOther = 0;
        loadingFrames = 0;
        // Times one frame; a frame counts as loading when scene work was pending before or after it.
        auto frame = [&] {
            const bool before = world.sceneWorkPending();
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(1.0f / 30);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            frames.push_back(ms);
            if (before || world.sceneWorkPending()) {
                ++loadingFrames;
                worstLoading = std::max(worstLoading, ms);
            } else {
                worstOther = std::max(worstOther, ms);
            }
        };
        for (const Leg& leg : {Leg{"Semarang", "SETIABUDI", 1e9f}, Leg{"SMG-JGJ", "RAYA", 1e9f},
                               Leg{"Jogjakarta", "MAGELANG_N", 1e9f}, Leg{"Jogjakarta", "MAGELANG", 600}}) {
            const content::map::MapLoad load = content::map::LoadShippedMap(leg.map);
            const content::map::RoadNetwork& net = *load.map.network;
            const int r = load.map.data->RoadIndex(leg.road);
            const content::map::Polyline& pl = net.path(r);
            for (float s = 0; s < std::min(leg.to, pl.Length()); s += 1.0f) {
                const content::map::Vec2 dir = pl.Direction(s);
                const content::map::Vec2 at =
                    pl.At(s) + content::map::LeftOf(dir) * (net.road(r).laneWidth * 0.5f);
                bus->Teleport({at.x, 0.3f, at.y},
                              engine::Euler(0, glm::degrees(std::atan2(dir.x, dir.y)), 0));
                frame();
            }
        }
        for (int i = 0; i < 180; ++i) frame();  // the grace before the road behind is removed
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double worst = sorted.back();
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["maps_loaded"] = loads;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_ms"] = worst;
    state.counters["worst_over_median"] = worst / median;
    state.counters["loading_frames"] = loadingFrames;
    state.counters["worst_loading_ms"] = worstLoading;
    state.counters["worst_loading_over_median"] = worstLoading / median;
    state.counters["worst_other_ms"] = worstOther;
}
BENCHMARK(BM_ConnectorDrive)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
