// One frame of the runtime with 1,000 updating components and 200 pending delayed calls.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"

namespace {

// Update is the per-frame work being measured, and Ring gives the delayed calls an operation to
// name.
class Ticker : public engine::Component {
    BISKOTA_COMPONENT(Ticker, engine::Component)
  public:
    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        // Invoke below asks for this operation by the same string, so the two must be renamed
        // together.
        e.Op("Ring", &Ticker::Ring);
    }
    void Update() override { value += world().deltaTime(); }
    void Ring() { ++rings; }
    float value = 0;
    int rings = 0;
};

void BM_Frame1000Components200Invokes(benchmark::State& state) {
    engine::World world(7);
    for (int i = 0; i < 1000; ++i) {
        auto* o = world.CreateObject("ticker");
        auto* t = o->AddComponent<Ticker>();
        if (i < 200) t->Invoke("Ring", 1e6f);  // pending, far in the future
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);  // warm up: starts, scratch buffers

    // Read after building and warm-up, so their allocations stay out of the count.
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    const auto allocations = bench::Allocations() - before;
    // An average over the whole run: 30 allocations in 1,000 frames show as 0.03, so even a rare
    // one is visible.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame1000Components200Invokes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
