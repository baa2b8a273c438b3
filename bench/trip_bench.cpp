// The trip core per frame: the bus's own update (distance, fuel, gauges), and a whole frame of the
// test road with the bus driving, both with the heap allocations they make.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "content/scenes.h"
#include "content/test_road/test_road_scene.h"
#include "core/bus_element_assistant.h"
#include "platform/engine.h"

namespace {

// Loads the test road and drives the bus at full throttle for a few seconds.
BusElementAssistant* DrivingBus(engine::World& world) {
    content::RegisterScenes(world);
    world.LoadSceneNow(content::kTestRoadScene);
    auto* car = BusElementAssistant::Vehicle();
    car->StartEngine();
    world.Advance(2.0f);
    car->aiControlled = true;
    car->gasInput = 1;
    world.Advance(5.0f);
    return BusElementAssistant::_Instance;
}

void BM_BusUpdate(benchmark::State& state) {
    engine::ResetStatics();
    engine::World world(7);
    BusElementAssistant* bus = DrivingBus(world);
    bus->fuel = 1e9f;  // a tank that does not run dry during the run
    const auto before = bench::Allocations();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        bus->Update();
        ++calls;
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_BusUpdate);

void BM_TestRoadFrame(benchmark::State& state) {
    engine::ResetStatics();
    engine::World world(7);
    DrivingBus(world)->fuel = 1e9f;
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["km_h"] = BusElementAssistant::Vehicle()->speed;
}
BENCHMARK(BM_TestRoadFrame)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
