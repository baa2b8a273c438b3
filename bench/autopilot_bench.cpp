// The route autopilot: planning a drive to the nearest terminal of a city (three routes with their
// junction turns), one physics step of the autopilot and of the road-keeping monitor, and a whole
// frame with the bus driving itself, each with the heap allocations it makes.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "content/autopilot/city_drive.h"
#include "platform/engine.h"

namespace {

namespace ap = content::autopilot;

// A city with its autopilot, monitor and car ready to drive. The world is declared first and so is
// destroyed last, after the map and the drive's handles.
struct Drive {
    engine::World world{7};
    content::map::CityMap city;
    ap::CityDrive d;
    explicit Drive(const char* name) {
        city = content::map::LoadShippedMap(name).map;
        d = ap::PrepareCityDrive(world, city);
        // Half a simulated second passes before a benchmark gives the pilot its goal.
        world.Advance(0.5f);
    }
};

void BM_PlanNearestTerminal(benchmark::State& state) {
    // Static state outlives a benchmark within the process, so it is reset before the new world is
    // built, not after.
    engine::ResetStatics();
    Drive drive("Jakarta");
    // The world is not stepped in this loop, so each plan starts from the same bus position.
    for (auto _ : state) {
        drive.d.pilot->DriveToNearestTerminal();
        benchmark::DoNotOptimize(drive.d.pilot->routeLength);
    }
    state.counters["route_m"] = drive.d.pilot->routeLength;
}
BENCHMARK(BM_PlanNearestTerminal)->Unit(benchmark::kMillisecond);

// Calls the pilot's FixedUpdate directly. No world step runs between calls, so the physics does
// not move the bus and the figure is the pilot's cost alone.
void BM_AutopilotStep(benchmark::State& state) {
    engine::ResetStatics();
    Drive drive("Jakarta");
    drive.d.pilot->DriveToNearestTerminal();
    drive.world.Advance(20.0f);  // cruising
    // Read after planning and the 20 s drive, whose allocations would otherwise be spread over the
    // steps.
    const auto before = bench::Allocations();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        drive.d.pilot->FixedUpdate();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_AutopilotStep);

// The pilot drives first so that the monitor is timed on a bus under way; after that only the
// monitor is called.
void BM_RoadKeepingStep(benchmark::State& state) {
    engine::ResetStatics();
    Drive drive("Jakarta");
    drive.d.pilot->DriveToNearestTerminal();
    drive.world.Advance(20.0f);
    const auto before = bench::Allocations();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        drive.d.monitor->FixedUpdate();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_RoadKeepingStep);

// Unlike the two step benchmarks, this one advances the whole world, so the bus travels on while
// it is measured.
void BM_AutopilotFrame(benchmark::State& state) {
    engine::ResetStatics();
    Drive drive("Jakarta");
    drive.d.pilot->DriveToNearestTerminal();
    drive.world.Advance(20.0f);
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        drive.world.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    // The speed after the last frame, which tells whether the bus was still moving when the run
    // ended.
    state.counters["km_h"] = drive.d.car->speed;
}
// A fixed 3000 frames of 1/60 s is 50 simulated seconds, so each run covers the same span of
// driving after the 20 s warm-up.
BENCHMARK(BM_AutopilotFrame)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
