#include "app/game/game_app.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/sim/console.h"
#include "content/hud/hud_behaviours.h"
#include "content/hud/hud_names.h"
#include "content/icon/app_icon.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "content/testdrive/testdrive_scene.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "frontend/loading_manager.h"
#include "frontend/lobby_manager.h"
#include "frontend/save_trouble_notice.h"
#include "hud/ui_manager.h"
#include "platform/audio.h"
#include "platform/data_dir.h"
#include "platform/desktop/publisher.h"
#include "platform/notify.h"
#include "platform/store/player_stores.h"
#include "world/misc_manager.h"
#include "world/weather_manager.h"

namespace game {

namespace {

// CPU time of the whole process (all threads: the software rasterizer's too), in seconds.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

void SetWindowIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels = content::DrawAppIcon(kSize);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                           SDL_PIXELFORMAT_ABGR8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool IsMenuScene(const std::string& name) {
    return name == "Splash" || name == "Loading" || name == "Home";
}

}  // namespace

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
    notify::Install(nullptr);  // drops the reminders still pending, while the log is there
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
    SetWindowIcon(window_->sdl());
    {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_->sdl());
        const int refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        fullRate_ = FramePacer::ChooseRate(options_.fpsCap, refresh);
        pacer_.SetRate(fullRate_);
        engine::log::Info("frame rate: at most {} per second (vsync {})", fullRate_,
                          window_->vsync() ? "on" : "off");
    }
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
    world_->SetService<content::hud::BindingsSource>(&controls_);
    world_->renderSettings().qualityLevel = std::clamp(EasySaveManager::Quality(), 0, 2);
    // --quality is the level a drive starts at; the option panel changes it from there.
    if (options_.quality >= 0) {
        world_->renderSettings().qualityLevel = options_.quality;
        UIManager::startQuality = options_.quality;
    }
    UIManager::OnQualitySet.Add(engine::Handler<int>::Bind<&GameApp::OnQualitySet>(this));
    RegisterGameScenes(*world_);
    SaveTroubleNotice::Install(*world_);
    // The window shows no advertisements unless asked to simulate them.
    desktop::InstallPublisher(*world_,
                              *desktop::ChoosePublisherMode(options_.publisher, desktop::PublisherMode::Off));
    notify::Install(notify::MakeDesktopNotifier());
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
    input_->SetControllerBindings(&padBindings_);
    world_->SetRenderHook([this](engine::World& w) { Draw(w); });
    // For the start-up figures: when the driving scene and its city are built after the lobby.
    world_->sceneLoaded.push_back([this](engine::Scene& s) {
        if (!lobbyLeft_ || driveShown_) return;
        if (s.name() == "Essential")
            essentialBuiltTicks_ = SDL_GetPerformanceCounter();
        else if (essentialBuiltTicks_ && !cityBuiltTicks_ && IsCity(s.name()))
            cityBuiltTicks_ = SDL_GetPerformanceCounter();
    });
    world_->screenWidth = window_->width();
    world_->screenHeight = window_->height();
    if (!world_->LoadSceneNow(first)) {
        error = "cannot load the scene " + first;
        return false;
    }
    lap("scene");
    return RunScript(error);
}

bool GameApp::RunScript(std::string& error) {
    if (options_.script.empty()) return true;
    std::ifstream in(options_.script);
    if (!in) {
        error = "cannot read the script " + options_.script;
        return false;
    }
    sim::Console console(*world_, std::cout);
    if (console.Run(in, std::cerr, true) > 0) {
        error = "the script " + options_.script + " stopped at an error";
        return false;
    }
    return true;
}

void GameApp::OnQualitySet(int level) {
    if (world_) world_->renderSettings().qualityLevel = std::clamp(level, 0, 2);
}

void GameApp::ApplyClockOptions(engine::World& world) {
    // A few frames after the city, its clock and the HUD are up (the HUD sets its own quality level
    // at its first frame).
    if (clockApplied_) return;
    const bool ready = SkyManager::Instance && SkyManager::Instance->clockStarted() && UIManager::Instance &&
                       UIManager::Instance->isActiveAndEnabled() && world.FindComponentByClass("Map");
    if (!ready || ++readyFrames_ < 5) return;
    clockApplied_ = true;
    // The world's quality groups, the traffic limit and the weather follow a forced level, as if
    // the player had chosen it.
    if (options_.quality >= 0) UIManager::OnQualitySet.Raise(options_.quality);
    SkyManager& sky = *SkyManager::Instance;
    if (options_.timeOfDay == "dusk")
        sky.SetTimeOfDay(0.6f);
    else if (options_.timeOfDay == "night")
        sky.SetTimeOfDay(1);
    else if (options_.timeOfDay == "noon")
        sky.SetTimeOfDay(0);
    if (options_.showFps && MiscManager::Instance) MiscManager::Instance->isFPS = true;
    if (options_.weather == "rain")
        if (auto* weather = dynamic_cast<WeatherManager*>(&sky)) weather->SetRainNow();
}

void GameApp::NoteStartMilestones(engine::World& world) {
    if (driveShown_) return;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const auto ms = [](std::uint64_t ticks) {
        return static_cast<double>(ticks) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    };
    if (!lobbySeen_ && LobbyManager::Instance) {
        lobbySeen_ = true;
        lobby_ = LobbyManager::Instance.get();
        const double wait = LoadingManager::kWaitSeconds * 1000.0;
        engine::log::Info("lobby: first frame {:.0f} ms after start ({:.0f} ms of it the title card's wait)",
                          ms(now - startTicks_), wait);
        if (options_.showStats)
            std::printf("lobby: first frame %.0f ms after start (%.0f ms of it the title card's wait)\n",
                        ms(now - startTicks_), wait);
    }
    if (lobbySeen_ && !lobbyLeft_ && !lobby_) {
        lobbyLeft_ = true;
        lobbyLeftTicks_ = now;
    }
    if (lobbyLeft_ && UIManager::Instance && UIManager::Instance->isActiveAndEnabled() &&
        world.FindComponentByClass("Map")) {
        driveShown_ = true;
        const double wait = LoadingManager::kWaitSeconds * 1000.0;
        engine::log::Info(
            "drive: first drivable frame {:.0f} ms after leaving the lobby ({:.0f} ms of it the "
            "loading card's wait)",
            ms(now - lobbyLeftTicks_), wait);
        if (options_.showStats) {
            std::printf(
                "drive: first drivable frame %.0f ms after leaving the lobby (%.0f ms of it the loading "
                "card's wait)\n",
                ms(now - lobbyLeftTicks_), wait);
            if (essentialBuiltTicks_ && cityBuiltTicks_)
                std::printf("  driving scene built at %.0f ms, the city at %.0f ms\n",
                            ms(essentialBuiltTicks_ - lobbyLeftTicks_),
                            ms(cityBuiltTicks_ - lobbyLeftTicks_));
        }
    }
}

void GameApp::Draw(engine::World& world) {
    ApplyClockOptions(world);
    NoteStartMilestones(world);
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
        if (SaveScreenshot(path.string())) ConfirmScreenshot(world);
    }
}

void GameApp::ConfirmScreenshot(engine::World& world) {
    // The driving HUD flashes its notice; elsewhere the log line is all.
    engine::GameObject* hud = world.Find(content::hud::kRoot);
    engine::GameObject* notice = hud ? hud->FindDeep(content::hud::kScreenshotNotice) : nullptr;
    if (auto* flash = notice ? notice->GetComponent<content::hud::FlashNotice>() : nullptr) flash->Flash();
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

int GameApp::FrameRateNow() {
    const engine::Scene* active = world_->activeScene();
    if (active != lastActive_) {
        lastActive_ = active;
        menuShown_ = active && IsMenuScene(active->name());
    }
    const bool paused = world_->timeScale() < 0.1f;
    return menuShown_ || paused ? std::min(fullRate_, FramePacer::kIdleRate) : fullRate_;
}

void GameApp::PrintStats(double seconds) {
    if (frames_ == 0) return;
    const double cpu = ProcessCpuSeconds();
    std::printf("fps %.1f (cap %d)  cpu %.0f%%  draw calls %ld  triangles %ld  quality %d\n",
                frames_ / seconds, pacer_.rate(), 100.0 * (cpu - cpuFrom_) / seconds, drawCalls_ / frames_,
                triangles_ / frames_, world_->renderSettings().qualityLevel);
    cpuFrom_ = cpu;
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
    bindings_.Load(engine::Settings(), &InputRouter::IsKnownKey);
    padBindings_.Load(engine::Settings(), &InputRouter::IsKnownPadButton);
    for (const std::string& b : options_.bindings) {
        const auto eq = b.find('=');
        Action a;
        // Controller buttons ("pad_a") go to the controller's bindings, keys to the keyboard's.
        const bool pad = eq != std::string::npos && b.compare(eq + 1, kPadPrefix.size(), kPadPrefix) == 0;
        KeyBindings& target = pad ? padBindings_ : bindings_;
        if (eq == std::string::npos || !ActionByName(b.substr(0, eq), a) ||
            !target.Set(engine::Settings(), a, b.substr(eq + 1),
                        pad ? &InputRouter::IsKnownPadButton : &InputRouter::IsKnownKey)) {
            std::cerr << "biskota: --bind wants ACTION=KEY[,KEY] with a known action and key names, not '"
                      << b.substr(0, 100) << (b.size() > 100 ? "..." : "") << "' (see --list-keys)\n";
            return 2;
        }
    }
    if (options_.listKeys) {
        for (int i = 0; i < kActionCount; ++i) {
            const auto a = static_cast<Action>(i);
            std::string keys;
            for (const auto& k : bindings_.Keys(a)) keys += (keys.empty() ? "" : ",") + k;
            std::string pads;
            for (const auto& k : padBindings_.Keys(a)) pads += (pads.empty() ? "" : ",") + k;
            std::printf("%-12s %-16s %s\n", Info(a).name, keys.c_str(), pads.c_str());
        }
        std::printf("%-12s %-16s %s\n", "Screenshot", "f12", "(not rebindable)");
        return 0;
    }

    std::string error;
    if (!Start(error)) {
        std::cerr << "biskota: " << error << "\n";
        return 1;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter(), statsFrom = last;
    cpuFrom_ = ProcessCpuSeconds();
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
        if (const int rate = FrameRateNow(); rate != pacer_.rate()) pacer_.SetRate(rate);
        pacer_.Wait();
    }
    if (const engine::GameObject* bus = world_->FindWithTag("Player")) {
        const engine::Vec3 p = bus->position();
        engine::log::Info("exit: the player's bus at ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
    }
    world_->Quit();
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace game
