// A stop with six waiting passengers boarding the player's bus on the test road: the cost of a frame
// while they walk to the door, climb and sit, with the heap allocations those frames make once the
// passenger pool is warm, beside a frame of the same scene with nobody walking.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "alloc_counter.h"
#include "content/scenes.h"
#include "content/stops/people_prefabs.h"
#include "content/stops/stop_wiring.h"
#include "content/test_road/test_road_scene.h"
#include "core/bus_element_assistant.h"
#include "passengers/halte_behaviour.h"
#include "passengers/human_spawn_point.h"
#include "passengers/intererior_chair.h"
#include "passengers/passenger_behaviour.h"
#include "platform/engine.h"
#include "traffic/object_pool.h"

namespace {

using Bus = BusElementAssistant;
constexpr int kWaiting = 6;

// This thread's CPU time in seconds: the frame costs stay readable on a busy machine.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Scene {
    engine::World world{7};
    HalteBehaviour* stop = nullptr;

    Scene() {
        engine::ResetStatics();
        content::RegisterScenes(world);
        world.LoadSceneNow(content::kTestRoadScene);
        world.Advance(2.0f);  // the bus settles at rest
        engine::GameObject* root = world.CreateObject("Stop");
        root->SetPosition({-1.75f, 0, 2});
        std::vector<engine::GameObject*> places;
        for (int i = 0; i < kWaiting; ++i) {
            auto* o = world.CreateObject("WaitPoint", root);
            o->localPosition = {-1.0f - 0.6f * static_cast<float>(i % 2), 0,
                                -3.0f + 1.0f * static_cast<float>(i)};
            places.push_back(o);
        }
        stop = content::stops::WireHalte(world, root, 3.5f, places);
    }

    // Six passengers from the pool on the six places, each set to board when the door opens.
    std::vector<PassengerBehaviour*> Fill() {
        stop->OnBusStop.RemoveAllListeners();
        std::vector<PassengerBehaviour*> crowd;
        const auto& templates = content::PassengerTemplates();
        for (int i = 0; i < kWaiting; ++i) {
            const engine::Prefab& tpl = *templates[static_cast<std::size_t>(i) % templates.size()];
            ObjectPool::CreatePool(world, tpl);
            HumanSpawnPoint* place = stop->spawnPoint[static_cast<std::size_t>(i)];
            auto* p = ObjectPool::Spawn<PassengerBehaviour>(world, tpl, place->go().position(),
                                                            engine::Euler(0, 90, 0), nullptr);
            p->PlaceAtStop(0, false);
            stop->OnBusStop.AddListener([p] { p->GetOnBus(); });
            crowd.push_back(p);
        }
        Bus::OnDoorOpen = &stop->OnBusStop;
        return crowd;
    }

    static bool Walking(const std::vector<PassengerBehaviour*>& crowd) {
        for (const PassengerBehaviour* p : crowd)
            if (p->isWalk) return true;
        return false;
    }

    // Everyone back to the pool and every seat free again.
    static void Empty(const std::vector<PassengerBehaviour*>& crowd) {
        for (PassengerBehaviour* p : crowd) ObjectPool::Recycle(p);
        if (Bus::_Instance && Bus::_Instance->chairs) Bus::_Instance->chairs->Reset();
    }
};

void BM_StopBoardingFrame(benchmark::State& state) {
    Scene s;
    // Warm the pool, the seats and the physics with a few rounds first.
    for (int round = 0; round < 20; ++round) {
        auto crowd = s.Fill();
        Bus::ToggleDoor();
        for (int i = 0; i < 60 * 30 && Scene::Walking(crowd); ++i) s.world.Step(1.0f / 60.0f);
        Bus::ToggleDoor();
        s.world.Step(1.0f / 60.0f);
        Scene::Empty(crowd);
        s.world.Step(1.0f / 60.0f);
    }
    std::uint64_t frames = 0, allocs = 0, seated = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto crowd = s.Fill();
        Bus::ToggleDoor();  // the door event itself runs the stop's listeners once
        s.world.Step(1.0f / 60.0f);
        while (Scene::Walking(crowd)) {
            const auto a = bench::Allocations();
            const double t0 = CpuSeconds();
            s.world.Step(1.0f / 60.0f);
            seconds += CpuSeconds() - t0;
            allocs += bench::Allocations() - a;
            ++frames;
        }
        seated += static_cast<std::uint64_t>(Bus::TotalPassenger());
        state.PauseTiming();
        Bus::ToggleDoor();
        s.world.Step(1.0f / 60.0f);
        Scene::Empty(crowd);
        s.world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<std::uint64_t>(frames, 1));
    state.counters["boarding_frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["frame_cpu_us"] = seconds * 1e6 / n;
    state.counters["seated"] = static_cast<double>(seated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StopBoardingFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StopWithoutPassengersFrame(benchmark::State& state) {
    Scene s;
    s.world.Advance(1.0f);
    const auto before = bench::Allocations();
    std::uint64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        s.world.Step(1.0f / 60.0f);
        seconds += CpuSeconds() - t0;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["frame_cpu_us"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_StopWithoutPassengersFrame)->Iterations(1500);

}  // namespace

BENCHMARK_MAIN();
