// Procedural models: painting the garage's textures from scratch, assembling a bus and a street of
// traffic from warm caches, and the per-frame pose of the animated parts (with its allocations).
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "alloc_counter.h"
#include "content/models/bus_model.h"
#include "content/models/figures.h"
#include "content/models/rig.h"
#include "content/models/textures.h"
#include "content/models/vehicles.h"
#include "platform/engine.h"

namespace {

void BM_PaintGarageTextures(benchmark::State& state) {
    for (auto _ : state) {
        // The reset is inside the timed loop, so its own cost is part of the reported time.
        engine::ResetStatics();  // empties the texture cache: everything is painted again
        for (int i = 0; i < models::kLiveryCount; ++i) benchmark::DoNotOptimize(models::LiveryTexture(i));
        benchmark::DoNotOptimize(models::RimAtlas());
        benchmark::DoNotOptimize(models::LampTexture());
        benchmark::DoNotOptimize(models::DashboardTexture());
    }
}
BENCHMARK(BM_PaintGarageTextures)->Unit(benchmark::kMillisecond);

void BM_BuildBusWarm(benchmark::State& state) {
    engine::ResetStatics();
    engine::World world(3);
    models::BuildBus(world);  // fills the caches
    for (auto _ : state) {
        models::BusParts bus = models::BuildBus(world);
        state.PauseTiming();
        // Each bus goes before the next is built, so the world does not fill up as iterations add
        // up. The pause keeps this teardown out of the build time.
        world.DestroyImmediate(bus.root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBusWarm)->Unit(benchmark::kMicrosecond);

void BM_BuildTrafficCarWarm(benchmark::State& state) {
    engine::ResetStatics();
    engine::World world(3);
    int k = 0;
    for (auto _ : state) {
        // k picks the kind by remainder and is also passed on whole, so successive builds go round
        // the kinds and the time is an average over them.
        models::VehicleParts v =
            models::BuildVehicle(world, static_cast<models::VehicleKind>(k % models::kVehicleKinds), k);
        ++k;
        state.PauseTiming();
        world.DestroyImmediate(v.root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTrafficCarWarm)->Unit(benchmark::kMicrosecond);

// What the renderer does each frame for every rig: pose its joints for the animator's state.
void BM_PoseRigs(benchmark::State& state) {
    engine::ResetStatics();
    engine::World world(3);
    models::BusParts bus = models::BuildBus(world);
    bus.wiperAnimator->SetBool("BoolOn", true);
    std::vector<models::Rig*> rigs = bus.root->GetComponentsInChildren<models::Rig>(true);
    for (int i = 0; i < 20; ++i) {
        models::FigureParts f =
            models::BuildPerson(world, {models::PersonRole::Adult, static_cast<std::uint32_t>(i)});
        // Even i walk and odd i do not, ten figures of each, so both values of the flag are in the
        // measured mix.
        f.animator->SetBool("boolWalk", i % 2 == 0);
        rigs.push_back(f.root->GetComponent<models::Rig>());
    }
    // Both buffers are shared by the rigs and reused every frame. They are reserved before the
    // allocation count is read, so only growth past 16 entries would show up in allocs_per_frame.
    std::vector<models::JointPose> pose;
    std::vector<std::string_view> events;
    pose.reserve(16);
    events.reserve(16);
    float time = 0;
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        for (models::Rig* r : rigs) {
            const auto& anim = *r->go().GetComponent<engine::Animator>();
            r->Evaluate(anim, time, pose);
            events.clear();
            // The window ends exactly where the next frame's begins: frame 0 asks for 0 to 1/60 s,
            // frame 1 for 1/60 to 2/60 s. No stretch of time is skipped or asked for twice.
            r->Events(anim, time, time + 1.0f / 60.0f, events);
        }
        // Advanced only after the inner loop, so the rigs of one frame are all posed at the same
        // time.
        time += 1.0f / 60.0f;
        ++frames;
    }
    // One iteration poses the bus's rigs and the twenty people together; divide its time by this
    // count to get the cost per rig.
    state.counters["rigs"] = static_cast<double>(rigs.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_PoseRigs);

}  // namespace

BENCHMARK_MAIN();
