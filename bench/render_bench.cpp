// Drawing under Mesa's software renderer (SDL's offscreen driver, 1280 x 720): one fixed view of
// the test street and of Jakarta (the driving scene with its HUD) at each quality level, with draw
// calls, triangles and heap allocations per frame counted once everything is loaded; and the time
// from an empty process state to the first drawn frame of the test street. "main_ms" is the main
// thread's own CPU time per frame (the renderer's work and the driver's front end; the software
// rasterizer's threads not counted), beside the frame's wall time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "bench/alloc_counter.h"
#include "content/scenes.h"
#include "content/testdrive/testdrive_scene.h"
#include "hud/ui_manager.h"
#include "platform/engine.h"
#include "render/hud_renderer.h"
#include "render/scene_renderer.h"
#include "render/window.h"
#include "world/weather_manager.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

double MainThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Gl {
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::SceneRenderer> scene;
    std::unique_ptr<render::HudRenderer> hud;
};

Gl& Context() {
    static Gl gl = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        Gl g;
        render::WindowOptions wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.hidden = true;
        std::string error;
        g.window = render::Window::Open(wo, &error);
        if (!g.window) {
            std::fprintf(stderr, "no GL window: %s\n", error.c_str());
            std::exit(1);
        }
        g.scene = std::make_unique<render::SceneRenderer>(g.window->dialect());
        g.hud = std::make_unique<render::HudRenderer>(g.window->dialect());
        if (!g.scene->Init(&error) || !g.hud->Init(&error)) {
            std::fprintf(stderr, "renderer: %s\n", error.c_str());
            std::exit(1);
        }
        return g;
    }();
    return gl;
}

// Puts a Jakarta world at noon (clock stopped, sky clear), or at night in lasting rain at its full
// rate, without thunder.
void HoldSky(engine::World& w, bool nightRain) {
    auto* weather = dynamic_cast<WeatherManager*>(SkyManager::Instance.get());
    if (!weather) return;
    weather->dayNightCycle = false;
    const bool wasRaining = WeatherManager::IsRaining;
    if (!nightRain) weather->SetClearNow();
    weather->SetTimeOfDay(nightRain ? 1.0f : 0.0f);
    weather->CancelInvoke("ToggleWeather");
    if (nightRain && !wasRaining) {
        weather->SetRainNow();
        weather->rainDuration = 1e9f;
    }
    weather->CancelInvoke("SetThunder");
    if (nightRain != wasRaining) w.Advance(nightRain ? 20.0f : 8.0f);  // the rain fades in or out
}

// The two scenes, built once: 0 the test street, 1 Jakarta in the driving scene.
engine::World& Scene(int which) {
    static std::unique_ptr<engine::World> worlds[2];
    auto& w = worlds[which];
    if (!w) {
        w = std::make_unique<engine::World>(7);
        w->screenWidth = kWidth;
        w->screenHeight = kHeight;
        if (which == 0) {
            w->RegisterScene("TestDrive", content::BuildTestDriveScene);
            w->LoadSceneNow("TestDrive");
        } else {
            content::RegisterScenes(*w);
            engine::Settings().SetString("StartCity", "Jakarta");
            w->LoadSceneNow("Essential");
        }
        w->Advance(3.0f);  // the city comes in over a few frames; the bus settles
    }
    return *w;
}

void Draw(Gl& gl, engine::World& w) {
    gl.scene->Render(w, kWidth, kHeight);
    gl.hud->Render(w, kWidth, kHeight);
    render::gl::Finish();
}

void BM_DrawView(benchmark::State& state) {
    Gl& gl = Context();
    engine::World& w = Scene(static_cast<int>(state.range(0)));
    const int quality = static_cast<int>(state.range(1));
    UIManager::OnQualitySet.Raise(quality);  // the world's quality groups follow, as from the HUD
    w.renderSettings().qualityLevel = quality;
    w.Step(1.0f / 60);
    for (int i = 0; i < 3; ++i) Draw(gl, w);  // warm: uploads, glyphs, buffers
    const std::uint64_t before = bench::Allocations();
    const double cpuBefore = MainThreadCpuMs();
    std::int64_t frames = 0;
    for (auto _ : state) {
        Draw(gl, w);
        ++frames;
    }
    const std::uint64_t allocs = bench::Allocations() - before;
    state.counters["main_ms"] = frames ? (MainThreadCpuMs() - cpuBefore) / static_cast<double>(frames) : 0;
    state.SetLabel(state.range(0) == 0 ? "TestDrive" : "Jakarta");
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = gl.scene->stats().drawCalls + gl.hud->stats().drawCalls;
    state.counters["triangles"] =
        static_cast<double>(gl.scene->stats().triangles + 2L * gl.hud->stats().quads);
    state.counters["instances"] = gl.scene->stats().instances;
    state.counters["occluded"] = gl.scene->stats().occluded;
    state.counters["shadows"] = gl.scene->stats().shadows ? 1 : 0;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_DrawView)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"scene", "quality"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A whole frame of the loop: the world's step (game logic, physics) and the drawing.
void BM_StepAndDraw(benchmark::State& state) {
    Gl& gl = Context();
    engine::World& w = Scene(static_cast<int>(state.range(0)));
    UIManager::OnQualitySet.Raise(2);
    w.renderSettings().qualityLevel = 2;
    for (int i = 0; i < 30; ++i) {
        w.Step(1.0f / 60);
        Draw(gl, w);
    }
    const std::uint64_t before = bench::Allocations();
    const double cpuBefore = MainThreadCpuMs();
    std::int64_t frames = 0;
    for (auto _ : state) {
        w.Step(1.0f / 60);
        Draw(gl, w);
        ++frames;
    }
    state.counters["main_ms"] = frames ? (MainThreadCpuMs() - cpuBefore) / static_cast<double>(frames) : 0;
    state.SetLabel(state.range(0) == 0 ? "TestDrive" : "Jakarta");
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_StepAndDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Jakarta's frame (the world's step and the drawing) at noon and at night in the rain, at each
// quality level: the night's lamps and the rain should cost little over the day.
void BM_NoonAndNightRain(benchmark::State& state) {
    Gl& gl = Context();
    const bool nightRain = state.range(1) != 0;
    engine::World& w = Scene(1);
    const int quality = static_cast<int>(state.range(0));
    UIManager::OnQualitySet.Raise(quality);
    HoldSky(w, nightRain);  // after the quality event, which re-arms the weather's toggle
    w.renderSettings().qualityLevel = quality;
    for (int i = 0; i < 30; ++i) {
        w.Step(1.0f / 60);
        Draw(gl, w);
    }
    const std::uint64_t before = bench::Allocations();
    const double cpuBefore = MainThreadCpuMs();
    std::int64_t frames = 0;
    for (auto _ : state) {
        w.Step(1.0f / 60);
        Draw(gl, w);
        ++frames;
    }
    const std::uint64_t allocs = bench::Allocations() - before;
    state.counters["main_ms"] = frames ? (MainThreadCpuMs() - cpuBefore) / static_cast<double>(frames) : 0;
    HoldSky(w, false);  // the other benchmarks draw Jakarta at noon
    state.SetLabel(nightRain ? "Jakarta night+rain" : "Jakarta noon");
    state.counters["draw_calls"] = gl.scene->stats().drawCalls + gl.hud->stats().drawCalls;
    state.counters["point_lights"] = gl.scene->stats().pointLights;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_NoonAndNightRain)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"quality", "night_rain"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// From nothing to the first frame of the test street: renderer start-up (shaders, font and sprite
// atlases), building the scene, the first frame's uploads and drawing.
void BM_FirstFrame(benchmark::State& state) {
    Gl& gl = Context();
    for (auto _ : state) {
        render::SceneRenderer scene(gl.window->dialect());
        render::HudRenderer hud(gl.window->dialect());
        std::string error;
        if (!scene.Init(&error) || !hud.Init(&error)) state.SkipWithError(error.c_str());
        engine::World w(1);
        w.screenWidth = kWidth;
        w.screenHeight = kHeight;
        w.RegisterScene("TestDrive", content::BuildTestDriveScene);
        w.LoadSceneNow("TestDrive");
        w.Step(1.0f / 60);
        scene.Render(w, kWidth, kHeight);
        hud.Render(w, kWidth, kHeight);
        render::gl::Finish();
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
