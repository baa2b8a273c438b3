// The object pool in steady traffic: one car recycled and one handed out per cycle, with 20 on the road.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "traffic/object_pool.h"

namespace {

class Car : public engine::Component {
    BISKOTA_COMPONENT(Car, engine::Component)
  public:
    void OnEnable() override { ++enables; }
    int enables = 0;
};

const engine::Prefab kCar{"Car", [](engine::World& w) {
                              engine::GameObject* o = w.CreateObject("Car");
                              o->AddComponent<Car>();
                              return o;
                          }};

void BM_PoolRecycleAndSpawn(benchmark::State& state) {
    engine::World world(7);
    world.RegisterScene("City", [](engine::World&, engine::Scene&) {});
    world.LoadSceneNow("City");
    ObjectPool::CreatePool(world, kCar);
    // The cars on the road, oldest first from `next` (a ring, so the bench itself allocates nothing).
    std::array<Car*, 20> road{};
    std::size_t next = 0;
    for (auto& car : road) car = ObjectPool::Spawn<Car>(world, kCar);
    auto cycle = [&](engine::Vec3 at) {
        ObjectPool::Recycle(road[next]);
        road[next] = ObjectPool::Spawn<Car>(world, kCar, at);
        next = (next + 1) % road.size();
    };
    // Warm up: every list and map reaches its working size.
    for (int i = 0; i < 100; ++i) cycle(engine::Vec3{float(i), 0, 0});
    world.Step(1.0f / 60.0f);

    const auto before = bench::Allocations();
    std::uint64_t cycles = 0;
    for (auto _ : state) {
        cycle(engine::Vec3{1, 0, 2});
        ++cycles;
    }
    const auto allocations = bench::Allocations() - before;
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(cycles);
}
BENCHMARK(BM_PoolRecycleAndSpawn);

}  // namespace

BENCHMARK_MAIN();
