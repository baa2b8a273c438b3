#include "app/game/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "content/map/map_library.h"
#include "content/scenes.h"
#include "content/testdrive/testdrive_scene.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "hud/ui_manager.h"
#include "platform/audio.h"
#include "platform/data_dir.h"
#include "platform/desktop/publisher.h"
#include "platform/store/player_stores.h"

namespace game {

void RegisterGameScenes(engine::World& world) {
    content::RegisterScenes(world);
    if (world.SceneIndex(kTestDriveScene) < 0)
        world.RegisterScene(kTestDriveScene, content::BuildTestDriveScene);
}

bool IsCity(const std::string& name) {
    const auto& cities = content::map::ShippedMapNames();
    return std::find(cities.begin(), cities.end(), name) != cities.end();
}

std::string ChooseStartScene(const engine::World& world, const std::string& city, std::string* error) {
    if (!city.empty()) {
        // A city is driven from the driving scene, whose map loader adds the start city.
        if (IsCity(city) && world.SceneIndex("Essential") >= 0) return "Essential";
        if (world.SceneIndex(city) >= 0) return city;
        if (error) {
            *error = "unknown city '" + city + "'; the scenes are:";
            for (int i = 0; i < world.SceneCount(); ++i) *error += " " + world.SceneNameAt(i);
        }
        return {};
    }
    if (world.SceneIndex("Splash") >= 0 && world.SceneIndex("Essential") >= 0) return "Splash";
    // Until the front end is in: the test street.
    return kTestDriveScene;
}

GameApp::GameApp(GameOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    UIManager::OnQualitySet.Remove(engine::Handler<int>::Bind<&GameApp::OnQualitySet>(this));
    // The GL objects go before the context, the world before the sound.
    input_.reset();
    world_.reset();
    capture_.reset();
    hud_.reset();
    scene_.reset();
    window_.reset();
    SDL_Quit();
}

bool GameApp::Start(std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are handled as touches
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        const auto db = store::DataFile("gamecontrollerdb.txt");
        if (std::filesystem::exists(db)) {
            const int n = SDL_GameControllerAddMappingsFromFile(db.string().c_str());
            engine::log::Info("controller database {}: {} mappings", db.string(), n);
        }
    }

    render::WindowOptions wo;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.fullscreen = options_.fullscreen;
    wo.vsync = options_.vsync;
    wo.preferEs = options_.preferEs;
    auto lap = [this](const char* what) {
        if (options_.showStats)
            std::printf("  %s at %.0f ms\n", what,
                        static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) * 1000.0 /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
    };
    lap("video");
    window_ = render::Window::Open(wo, &error);
    lap("window");
    if (!window_) return false;
    scene_ = std::make_unique<render::SceneRenderer>(window_->dialect());
    if (!scene_->Init(&error)) return false;
    hud_ = std::make_unique<render::HudRenderer>(window_->dialect());
    if (!hud_->Init(&error)) return false;
    lap("renderer");

    // Sound: the OpenAL device, or a silent one when there is no sound card.
    audio::Install(audio::MakeOpenAlBackend());
    lap("sound");

    world_ = std::make_unique<engine::World>(options_.seed);
    capture_ = std::make_unique<render::WindowCapture>(*window_);
    world_->SetService<engine::ScreenCapture>(capture_.get());
    world_->renderSettings().qualityLevel = std::clamp(EasySaveManager::Quality(), 0, 2);
    UIManager::OnQualitySet.Add(engine::Handler<int>::Bind<&GameApp::OnQualitySet>(this));
    RegisterGameScenes(*world_);
    desktop::InstallPublisher(*world_, *desktop::ChoosePublisherMode("", desktop::PublisherMode::Simulate));
    const std::string first = ChooseStartScene(*world_, options_.city, &error);
    if (first.empty()) return false;
    if (first == "Essential" && IsCity(options_.city))
        engine::Settings().SetString("StartCity", options_.city);
    if (options_.autopilot) {
        if (!IsCity(options_.city)) {
            error = "--autopilot drives in a city, not in " + options_.city;
            return false;
        }
        autopilot_ = std::make_unique<AutopilotDemo>(options_.city);
    }
    input_ = std::make_unique<InputRouter>(*world_, bindings_, hud_->walker());
    world_->SetRenderHook([this](engine::World& w) { Draw(w); });
    world_->screenWidth = window_->width();
    world_->screenHeight = window_->height();
    if (!world_->LoadSceneNow(first)) {
        error = "cannot load the scene " + first;
        return false;
    }
    if (options_.quality >= 0) world_->renderSettings().qualityLevel = options_.quality;
    lap("scene");
    return true;
}

void GameApp::OnQualitySet(int level) {
    if (world_) world_->renderSettings().qualityLevel = std::clamp(level, 0, 2);
}

void GameApp::Draw(engine::World& world) {
    if (options_.quality >= 0) world.renderSettings().qualityLevel = options_.quality;
    const int w = window_->width(), h = window_->height();
    scene_->Render(world, w, h);
    hud_->Render(world, w, h);
    ++frames_;
    drawCalls_ += scene_->stats().drawCalls + hud_->stats().drawCalls;
    triangles_ += scene_->stats().triangles + hud_->stats().quads * 2;
    if (!firstFrameLogged_) {
        firstFrameLogged_ = true;
        const double ms = static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        engine::log::Info("first frame drawn {:.0f} ms after start", ms);
        if (options_.showStats) std::printf("first frame: %.0f ms after start\n", ms);
    }
    if (options_.screenshotAfter >= 0 && !screenshotDone_ &&
        world.unscaledTime() >= options_.screenshotAfter) {
        screenshotDone_ = true;
        screenshotFailed_ = !SaveScreenshot(options_.screenshotFile);
    }
    if (input_ && input_->screenshotRequested()) {
        input_->ClearScreenshotRequest();
        char name[64];
        const std::time_t now = std::time(nullptr);
        std::strftime(name, sizeof name, "biskota-%Y%m%d-%H%M%S", std::localtime(&now));
        store::EnsureDataDir();
        // Several in one second get a number each.
        std::filesystem::path path = store::DataFile(std::string(name) + ".png");
        for (int n = 2; std::filesystem::exists(path); ++n)
            path = store::DataFile(std::string(name) + "-" + std::to_string(n) + ".png");
        SaveScreenshot(path.string());
    }
}

bool GameApp::SaveScreenshot(const std::string& path) {
    // Read before the swap: the back buffer holds this frame.
    const auto pixels = window_->ReadPixels();
    const bool ok = render::WritePng(path, window_->width(), window_->height(), pixels);
    if (ok)
        engine::log::Info("screenshot {}", path);
    else
        std::cerr << "biskota: cannot write the screenshot " << path << "\n";
    return ok;
}

void GameApp::PrintStats(double seconds) {
    if (frames_ == 0) return;
    std::printf("fps %.1f  draw calls %ld  triangles %ld  quality %d\n", frames_ / seconds,
                drawCalls_ / frames_, triangles_ / frames_, world_->renderSettings().qualityLevel);
    std::fflush(stdout);
    frames_ = 0;
    drawCalls_ = triangles_ = 0;
}

void GameApp::AfterStep() {
    if (options_.view >= 0 && !viewSet_ && BusElementAssistant::_Instance &&
        BusElementAssistant::_Instance->cam &&
        BusElementAssistant::_Instance->cam->go().activeInHierarchy()) {
        viewSet_ = true;
        BusElementAssistant::_Instance->cam->SwitchCamera(options_.view);
    }
    if (autopilot_) autopilot_->Update(*world_);
}

int GameApp::Run() {
    startTicks_ = SDL_GetPerformanceCounter();  // start-up counts from here: stores, window, scene
    if (!options_.dataDir.empty()) store::SetDataDir(options_.dataDir);
    // A damaged store is moved aside and reported by the store itself, on stderr and in the log.
    store::OpenPlayerStores(store::DataDir());
    bindings_.Load(engine::Settings());
    for (const std::string& b : options_.bindings) {
        const auto eq = b.find('=');
        Action a;
        if (eq == std::string::npos || !ActionByName(b.substr(0, eq), a) ||
            !bindings_.Set(engine::Settings(), a, b.substr(eq + 1), &InputRouter::IsKnownKey)) {
            std::cerr << "biskota: --bind wants ACTION=KEY[,KEY] with a known action and key names, not '"
                      << b << "' (see --list-keys)\n";
            return 2;
        }
    }
    if (options_.listKeys) {
        for (int i = 0; i < kActionCount; ++i) {
            const auto a = static_cast<Action>(i);
            std::string keys;
            for (const auto& k : bindings_.Keys(a)) keys += (keys.empty() ? "" : ",") + k;
            std::printf("%-12s %s\n", Info(a).name, keys.c_str());
        }
        return 0;
    }

    std::string error;
    if (!Start(error)) {
        std::cerr << "biskota: " << error << "\n";
        return 1;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter(), statsFrom = last;
    bool focusedOnce = false;
    while (!input_->quitRequested() && !world_->quitRequested()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_->sdl(), &ww, &wh);
        input_->SetViewport(ww, wh, window_->width(), window_->height());
        world_->screenWidth = window_->width();
        world_->screenHeight = window_->height();
        input_->BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focusedOnce = true;
            // A window that never had focus has nothing to lose (a screenshot run under a bare X server).
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !focusedOnce)
                continue;
            // Any key ends the autopilot demo; the key then acts as usual.
            if (e.type == SDL_KEYDOWN && autopilot_ && autopilot_->driving()) autopilot_->Stop();
            input_->Handle(e);
        }
        input_->EndFrame();
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float realDt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        world_->Step(options_.fixedDt > 0 ? options_.fixedDt : std::max(realDt, 1e-4f));
        AfterStep();
        if (auto* cam = world_->FindObjectOfType<engine::Camera>())
            audio::Manager().SetListener(cam->go().position(), cam->go().rotation());
        audio::Manager().Update(world_->deltaTime());
        window_->Swap();
        if (screenshotDone_) break;
        if (options_.showStats) {
            const double since = static_cast<double>(SDL_GetPerformanceCounter() - statsFrom) / freq;
            if (since >= 1.0) {
                PrintStats(since);
                statsFrom = SDL_GetPerformanceCounter();
            }
        }
        if (options_.fpsCap > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            const double wait = 1.0 / options_.fpsCap - spent;
            if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    if (const engine::GameObject* bus = world_->FindWithTag("Player")) {
        const engine::Vec3 p = bus->position();
        engine::log::Info("exit: the player's bus at ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
    }
    world_->Quit();
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace game
