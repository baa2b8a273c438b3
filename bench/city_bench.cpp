// Building the city scenes from their map files: time per city, and what the build produces (static
// colliders, draw batches as distinct mesh and material pairs, objects, waypoints). A second
// benchmark times one frame of a built city with the player's bus in it (physics included).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/city/city_builder.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "content/scenes_essential/essential_scene.h"
#include "platform/engine.h"

namespace {

const std::string& MapName(const benchmark::State& state) {
    return content::map::ShippedMapNames().at(static_cast<std::size_t>(state.range(0)));
}

void BM_BuildCityScene(benchmark::State& state) {
    const std::string& name = MapName(state);
    content::city::CityCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(1);
        content::RegisterScenes(*world);
        state.ResumeTiming();
        world->LoadSceneNow(name);
        state.PauseTiming();
        counts = content::city::CountCity(*world->GetScene(name)->roots().at(0));
        world.reset();
        state.ResumeTiming();
    }
    state.SetLabel(name);
    state.counters["static_colliders"] = counts.staticColliders;
    state.counters["triggers"] = counts.triggers;
    state.counters["draw_batches"] = counts.drawBatches;
    state.counters["renderers"] = counts.renderers;
    state.counters["objects"] = counts.objects;
    state.counters["waypoints"] = counts.waypoints;
}
BENCHMARK(BM_BuildCityScene)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FrameInCity(benchmark::State& state) {
    const std::string& name = MapName(state);
    engine::World world(1);
    content::RegisterScenes(world);
    world.LoadSceneNow(name);
    content::BuildPlayerBus(world);
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 50.0f);  // colliders built, bus settled
    for (auto _ : state) world.Step(1.0f / 50.0f);          // one physics step per frame
    state.SetLabel(name);
}
BENCHMARK(BM_FrameInCity)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
