// The object pool in steady traffic: one car recycled and one handed out per cycle, with 20 on the road.
#include <benchmark/benchmark.h>

#include <deque>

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
    std::deque<Car*> road;
    for (int i = 0; i < 20; ++i) road.push_back(ObjectPool::Spawn<Car>(world, kCar));
    // Warm up: every list and map reaches its working size.
    for (int i = 0; i < 100; ++i) {
        ObjectPool::Recycle(road.front());
        road.pop_front();
        road.push_back(ObjectPool::Spawn<Car>(world, kCar, engine::Vec3{float(i), 0, 0}));
    }
    world.Step(1.0f / 60.0f);

    const auto before = bench::Allocations();
    std::uint64_t cycles = 0;
    for (auto _ : state) {
        ObjectPool::Recycle(road.front());
        road.pop_front();
        road.push_back(ObjectPool::Spawn<Car>(world, kCar, engine::Vec3{1, 0, 2}));
        ++cycles;
    }
    const auto allocations = bench::Allocations() - before;
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(cycles);
}
BENCHMARK(BM_PoolRecycleAndSpawn);

}  // namespace

BENCHMARK_MAIN();
