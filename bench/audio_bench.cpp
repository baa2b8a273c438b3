// The sound bank's synthesis at start-up, and a frame's audio update with 32 voices playing,
// half of them attached to moving objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "platform/audio/openal_backend.h"
#include "platform/engine.h"

namespace {

// Each iteration builds a whole bank and also destroys it inside the timed loop. UseRealTime
// measures by the wall clock instead of the calling thread's CPU time.
void BM_SynthesizeSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        audio::SoundBank bank = audio::SoundBank::Synthesize();
        benchmark::DoNotOptimize(bank.items().data());
    }
}
BENCHMARK(BM_SynthesizeSoundBank)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Update32Voices(benchmark::State& state) {
    audio::OpenAlBackend::Options options;
    options.output = audio::OpenAlBackend::Output::Loopback;
    audio::OpenAlBackend backend(options);
    engine::World world(3);
    std::vector<engine::GameObject*> cars;
    for (int i = 0; i < 16; ++i) cars.push_back(world.CreateObject("car"));

    const char* loops[] = {"Rain", "Engine_Loop", "Crossing_Bell", "Bocah_Chant"};
    for (int i = 0; i < 32; ++i) {
        audio::PlayOptions o;
        o.loop = true;
        // Voices 0 to 15 each follow their own car; 16 to 31 are attached to nothing.
        if (i < 16) o.attachTo = cars[static_cast<std::size_t>(i)];
        backend.Play(i % 2 ? loops[i % 4] : "Klakson-2", o);
    }
    float t = 0;
    // Every car and the listener move on each call, so Update always has changed positions to work
    // with. Car i swings 20 units to either side of x = 0 and stays at z = 3i.
    auto frame = [&] {
        t += 1.0f / 60;
        for (std::size_t i = 0; i < cars.size(); ++i)
            cars[i]->SetPosition({std::sin(t + static_cast<float>(i)) * 20, 0, static_cast<float>(i) * 3});
        backend.SetListener({0, 1, 0}, engine::Euler(0, t * 10, 0));
        backend.Update(1.0f / 60);
    };
    // Ten untimed frames keep first-use work out of both the timing and the allocation count.
    for (int i = 0; i < 10; ++i) frame();

    // Taken after the setup and warm-up, so the difference covers the measured loop only.
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const auto allocations = bench::Allocations() - before;
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Shows how many voices were still in use at the end, without which the time per update would
    // be hard to judge.
    state.counters["voices"] = backend.voicesInUse();
}
BENCHMARK(BM_Update32Voices)->Unit(benchmark::kMicrosecond);

// Mixing is OpenAL's own work (on its own thread with a device), measured apart from Update.
void BM_Mix32VoicesOneFrame(benchmark::State& state) {
    audio::OpenAlBackend::Options options;
    // With loopback output the mix is pulled by Render, so the loop below times the mixing itself.
    options.output = audio::OpenAlBackend::Output::Loopback;
    audio::OpenAlBackend backend(options);
    for (int i = 0; i < 32; ++i) {
        audio::PlayOptions o;
        o.loop = true;
        backend.Play(i % 2 ? "Rain" : "Engine_Loop", o);
    }
    // 735 sample frames of two floats make 1470 values; 735 * 60 is 44100 sample frames a second.
    std::vector<float> mix(2 * 735);  // one frame at 60 Hz
    for (auto _ : state) backend.Render(mix.data(), 735);
}
BENCHMARK(BM_Mix32VoicesOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
