/*
 * Runs the windowed game from start-up to exit code. Run prepares the stores or the replay, builds
 * the session and calls Start, which opens the window, the renderers, the sound and the world.
 * PlayFrames or ReplayFrames then steps the session, and FinishFrame ends each frame with sound,
 * swap, statistics and pacing. The loops never call Draw themselves: it is reached through the
 * render hook that Start puts on the world. world_ belongs to the session, so it may be used only
 * after Start has set it and while the session lives.
 */
#include "app/game/game_app.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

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
#include "platform/local_time.h"
#include "platform/notify.h"
#include "platform/store/player_stores.h"
#include "world/misc_manager.h"
#include "world/weather_manager.h"

namespace game {

namespace {

// CPU time of the whole process (all threads: the software rasterizer's too), in seconds.
double ProcessCpuSeconds() {
    // User and system time of several threads add up, so PrintStats can show more than 100%: 2 CPU
    // seconds spent in 1 second print as 200%.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

// The surface only borrows the pixels, 256 bytes a row, so the vector must outlive it; SDL keeps
// its own copy of the icon. If no surface can be made the window simply goes without this icon.
void SetWindowIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels = content::DrawAppIcon(kSize);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                           SDL_PIXELFORMAT_ABGR8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Decides which scenes are drawn at the idle rate. FrameRateNow asks only when the active scene
// changes, not on every frame.
bool IsMenuScene(const std::string& name) {
    return name == "Splash" || name == "Loading" || name == "Home";
}

}  // namespace

GameApp::GameApp(GameOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // The GL objects go before the context, the world before the sound.
    world_ = nullptr;
    // The world holds a raw pointer to capture_ and hooks that call back into this object, so the
    // session goes first, while both still stand.
    session_.reset();
    notify::Install(nullptr);  // drops the reminders still pending, while the log is there
    capture_.reset();
    hud_.reset();
    scene_.reset();
    window_.reset();
    // Last, because the window and its context are SDL's. It also runs when Start failed halfway
    // or was never called, as with --list-keys; the resets above do nothing on empty pointers.
    SDL_Quit();
}

// On false, error says why, and whatever was already built is left for the destructor to take
// down. The order matters: the renderers need the window's dialect, and the session's world needs
// the capture object.
bool GameApp::Start(std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are handled as touches
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // Controllers are optional: if this subsystem fails, the game starts without them and the
    // mapping file is not looked for.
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
    // Times count from startTicks_, which Run sets first, so they include reading the stores and
    // the script as well as the work done here.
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
        // A refresh rate of 0 stands for unknown, and ChooseRate passes over it: with no cap and
        // no known display rate the result is 60.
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

    notify::Install(notify::MakeDesktopNotifier());
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_->sdl(), &windowW, &windowH);
    // A replay starts with the window it was recorded in, whatever this one is.
    const ReplayViewport viewport =
        options_.replay.empty() ? ReplayViewport{windowW, windowH, window_->width(), window_->height()}
                                : replay_.header.viewport;
    const bool touch = options_.replay.empty() ? SDL_GetNumTouchDevices() > 0 : replay_.header.touchSupported;
    // The file can be opened only now, because its header must hold the same viewport and touch
    // setting that the session is started with below.
    if (!options_.record.empty()) {
        recordHeader_.viewport = viewport;
        recordHeader_.touchSupported = touch;
        if (!recorder_.Open(options_.record, recordHeader_, error)) return false;
    }
    capture_ = std::make_unique<render::WindowCapture>(*window_);
    // Given to the session's Start together with the start values. It is the place where world_ is
    // set, and Run uses world_ as soon as Start has succeeded.
    const auto prepare = [this](engine::World& w) {
        world_ = &w;
        w.SetService<engine::ScreenCapture>(capture_.get());
        w.SetRenderHook([this](engine::World& world) { Draw(world); });
        // For the start-up figures: when the driving scene and its city are built after the lobby.
        w.sceneLoaded.push_back([this](engine::Scene& s) {
            // Scenes count only between leaving the lobby and the first drivable frame. A city is
            // timed only once the driving scene is built, and only the first one, so a later
            // change of city leaves the figure alone.
            if (!lobbyLeft_ || driveShown_) return;
            if (s.name() == "Essential")
                essentialBuiltTicks_ = SDL_GetPerformanceCounter();
            else if (essentialBuiltTicks_ && !cityBuiltTicks_ && IsCity(s.name()))
                cityBuiltTicks_ = SDL_GetPerformanceCounter();
        });
    };
    if (!session_->Start(viewport, touch, prepare, error)) return false;
    lap("scene");
    if (!script_.empty() && !session_->RunScript(script_, error)) {
        error = "the script " + options_.script + " stopped at an error";
        return false;
    }
    return true;
}

// Draw calls this on every frame. It passes through three states in order, each once: lobby seen,
// lobby gone, drive shown. If no lobby ever appears, the later states are never reached and
// nothing is logged.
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
    // lobby_ turning null is what marks the departure. The drive's figure therefore counts from
    // the first frame drawn without the lobby, not from the moment a button was pressed.
    if (lobbySeen_ && !lobbyLeft_ && !lobby_) {
        lobbyLeft_ = true;
        lobbyLeftTicks_ = now;
    }
    // The search through the world comes last, so it runs only when the cheaper tests have passed,
    // and no more once driveShown_ is set.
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
            // Both moments are recorded only after lobbyLeft_ is set, so neither lies before
            // lobbyLeftTicks_ and the unsigned differences cannot wrap round. Either is still 0 if
            // its scene was not built in that time.
            if (essentialBuiltTicks_ && cityBuiltTicks_)
                std::printf("  driving scene built at %.0f ms, the city at %.0f ms\n",
                            ms(essentialBuiltTicks_ - lobbyLeftTicks_),
                            ms(cityBuiltTicks_ - lobbyLeftTicks_));
        }
    }
}

// The world's render hook. The HUD is drawn after the scene so that it lies on top, and both must
// be finished before the screenshots below read the back buffer.
void GameApp::Draw(engine::World& world) {
    session_->BeforeDraw(world);
    NoteStartMilestones(world);
    const int w = window_->width(), h = window_->height();
    scene_->Render(world, w, h);
    hud_->Render(world, w, h);
    ++frames_;
    drawCalls_ += scene_->stats().drawCalls + hud_->stats().drawCalls;
    // Each HUD quad is two triangles, so 1000 scene triangles and 50 quads add 1100.
    triangles_ += scene_->stats().triangles + hud_->stats().quads * 2;
    if (!firstFrameLogged_) {
        firstFrameLogged_ = true;
        const double ms = static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        engine::log::Info("first frame drawn {:.0f} ms after start", ms);
        if (options_.showStats) std::printf("first frame: %.0f ms after start\n", ms);
    }
    // A negative screenshotAfter asks for no screenshot. The time compared is the world's own, so
    // a fixed frame time makes the chosen frame repeatable. Setting screenshotDone_ makes
    // FinishFrame end the loop after this frame's swap, and a failed write turns the exit code
    // into 1.
    if (options_.screenshotAfter >= 0 && !screenshotDone_ &&
        world.unscaledTime() >= options_.screenshotAfter) {
        screenshotDone_ = true;
        screenshotFailed_ = !SaveScreenshot(options_.screenshotFile);
    }
    session_->AfterDraw([this] {
        if (!options_.replay.empty()) return true;  // as it was when recorded, without a file
        char name[64];
        const std::time_t now = std::time(nullptr);
        std::strftime(name, sizeof name, "biskota-%Y%m%d-%H%M%S", std::localtime(&now));
        store::EnsureDataDir();
        // Several in one second get a number each.
        std::filesystem::path path = store::DataFile(std::string(name) + ".png");
        // The first file keeps the bare name; the next ones in the same second end in -2, -3 and
        // so on, so no earlier picture is overwritten.
        for (int n = 2; std::filesystem::exists(path); ++n)
            path = store::DataFile(std::string(name) + "-" + std::to_string(n) + ".png");
        return SaveScreenshot(path.string());
    });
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
    // The answer is kept with the scene it was worked out for, so the name is compared only after
    // a change. With no active scene it counts as no menu.
    if (active != lastActive_) {
        lastActive_ = active;
        menuShown_ = active && IsMenuScene(active->name());
    }
    const bool paused = world_->timeScale() < 0.1f;
    // The smaller of the two is taken so that a menu is never drawn faster than the cap allows:
    // with --fps-cap 20 menus stay at 20, with 144 they drop to 30.
    return menuShown_ || paused ? std::min(fullRate_, FramePacer::kIdleRate) : fullRate_;
}

// Prints averages for the period and then clears the counters, so each line covers only its own
// stretch: 90000 triangles over 60 frames print as 1500. Leaving early at zero frames avoids
// dividing by zero.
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

// Returns 0 for a normal end, 2 when the key bindings are refused, and 1 when a file, the
// start-up, the screenshot or the recording fails.
int GameApp::Run() {
    startTicks_ = SDL_GetPerformanceCounter();  // start-up counts from here: stores, window, scene
    std::string error;
    if (!options_.replay.empty()) {
        // A replay brings its own start: the options, both stores (in memory: the player's files stay
        // as they are) and the local clock.
        if (!ReadReplay(options_.replay, replay_, error)) {
            std::cerr << "biskota: " << error << "\n";
            return 1;
        }
        InstallStores(replay_.header);
        OptionsFromHeader(replay_.header, options_);
        options_.width = replay_.header.viewport.windowW;
        options_.height = replay_.header.viewport.windowH;
        // Key bindings given on this command line are dropped, so that they do not mix with the
        // start taken from the replay.
        options_.bindings.clear();
    } else {
        // The folder must be set before the stores are opened, since they are opened in whatever
        // DataDir returns at that moment.
        if (!options_.dataDir.empty()) store::SetDataDir(options_.dataDir);
        // A damaged store is moved aside and reported by the store itself, on stderr and in the log.
        store::OpenPlayerStores(store::DataDir());
    }
    if (!options_.script.empty()) {
        std::ifstream in(options_.script);
        if (!in) {
            std::cerr << "biskota: cannot read the script " << options_.script << "\n";
            return 1;
        }
        script_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // With --replay the recorded script takes the place of whatever was read above, so the drive
    // starts with the same commands.
    if (!options_.replay.empty()) script_ = replay_.header.script;
    session_ = std::make_unique<GameSession>(options_);
    if (!session_->LoadBindings(error)) {
        std::cerr << "biskota: " << error << "\n";
        return 2;
    }
    // Answered before Start, so no window opens, but after LoadBindings, so the list shows the
    // keys as loaded.
    if (options_.listKeys) {
        for (int i = 0; i < kActionCount; ++i) {
            const auto a = static_cast<Action>(i);
            std::string keys;
            for (const auto& k : session_->bindings().Keys(a)) keys += (keys.empty() ? "" : ",") + k;
            std::string pads;
            for (const auto& k : session_->padBindings().Keys(a)) pads += (pads.empty() ? "" : ",") + k;
            std::printf("%-12s %-16s %s\n", Info(a).name, keys.c_str(), pads.c_str());
        }
        std::printf("%-12s %-16s %s\n", "Screenshot", "f12", "(not rebindable)");
        return 0;
    }
    if (!options_.replay.empty()) {
        // A recording pins the clock to the value it writes in its header, and the replay pins it
        // to that same value, so both drives start at the same local time.
        session_->PinClock(replay_.header.localClock);
    } else if (!options_.record.empty()) {
        // The drive starts from these stores and this clock; the clock then runs with the frames.
        HeaderFromOptions(options_, recordHeader_);
        // Taken before Start, so the snapshot holds the stores as the drive finds them, without
        // anything the drive itself changes. The viewport and touch fields are filled in later, by
        // Start.
        SnapshotStores(recordHeader_);
        recordHeader_.script = script_;
        recordHeader_.localClock = local_time::Now().time_since_epoch().count();
        session_->PinClock(recordHeader_.localClock);
    }

    if (!Start(error)) {
        std::cerr << "biskota: " << error << "\n";
        return 1;
    }
    // Taken after Start, so the CPU time of loading does not count in the first line of
    // statistics.
    cpuFrom_ = ProcessCpuSeconds();
    if (options_.replay.empty())
        PlayFrames();
    else
        ReplayFrames();
    if (const engine::GameObject* bus = world_->FindWithTag("Player")) {
        const engine::Vec3 p = bus->position();
        engine::log::Info("exit: the player's bus at ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
    }
    int code = screenshotFailed_ ? 1 : 0;
    if (recorder_.open()) {
        // A recording that cannot be finished fails the whole run, even if the drive itself went
        // well.
        if (!recorder_.Finish(error)) {
            std::cerr << "biskota: " << error << "\n";
            code = 1;
        }
        engine::log::Info("replay {}: {} frames", options_.record, recorder_.frames());
    }
    // Printed for recordings and replays in the same form, so the two lines can be compared to see
    // whether the replay ended where the recording did.
    if (!options_.record.empty() || !options_.replay.empty()) {
        const std::string end = DescribeDriveEnd(*world_);
        engine::log::Info("{}", end);
        std::printf("%s\n", end.c_str());
        std::fflush(stdout);
    }
    // Comes last because the lines above still read the bus and the end of the drive from the
    // world.
    world_->Quit();
    return code;
}

// Each turn goes in a fixed order: window size, BeginFrame, events, frame time, Step, FinishFrame.
// The recorder is fed in the same order, and ReplayFrames repeats it.
void GameApp::PlayFrames() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter(), statsFrom = last;
    bool focusedOnce = false;
    ReplayViewport recorded = recordHeader_.viewport;
    while (!session_->input().quitRequested() && !world_->quitRequested()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_->sdl(), &ww, &wh);
        const ReplayViewport viewport{ww, wh, window_->width(), window_->height()};
        // Only changes are written. The comparison starts from the viewport in the header, so a
        // window that is never resized adds nothing.
        if (recorder_.open() && !(viewport == recorded)) {
            recorded = viewport;
            recorder_.Viewport(viewport);
        }
        session_->BeginFrame(viewport);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focusedOnce = true;
            // A window that never had focus has nothing to lose (a screenshot run under a bare X server).
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !focusedOnce)
                continue;
            // Stands after the skipped focus loss, so the file receives exactly the events that
            // the session handles.
            if (recorder_.open()) recorder_.Event(e);
            session_->Handle(e);
        }
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float realDt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        // Without a fixed step the measured time is used, but never less than 0.0001 s, so a frame
        // that took no measurable time still moves the world forward.
        const float dt = options_.fixedDt > 0 ? options_.fixedDt : std::max(realDt, 1e-4f);
        // Written after the frame's events, and with the step really used: a measured 0.00002 s is
        // recorded as 0.0001, or as the fixed step if there is one.
        if (recorder_.open()) recorder_.Frame(dt);
        session_->Step(dt);
        if (!FinishFrame(freq, statsFrom)) break;
    }
}

void GameApp::ReplayFrames() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t statsFrom = SDL_GetPerformanceCounter();
    ReplayViewport viewport = replay_.header.viewport;
    for (const ReplayFrame& frame : replay_.frames) {
        // The window's own events only close it: the drive's input is the recorded one.
        SDL_Event e;
        bool closed = false;
        while (SDL_PollEvent(&e)) closed = closed || e.type == SDL_QUIT;
        if (closed) break;
        // A frame carries a viewport only when the size changed; otherwise the last one stays in
        // force, beginning with the header's.
        if (frame.resized) viewport = frame.viewport;
        session_->BeginFrame(viewport);
        for (const SDL_Event& recorded : frame.events) session_->Handle(recorded);
        // The recorded step is used, not the time that passes now, so the pacing in FinishFrame
        // affects only how fast the replay is shown.
        session_->Step(frame.dt);
        if (!FinishFrame(freq, statsFrom)) break;
    }
}

bool GameApp::FinishFrame(double freq, std::uint64_t& statsFrom) {
    if (auto* cam = world_->FindObjectOfType<engine::Camera>())
        audio::Manager().SetListener(cam->go().position(), cam->go().rotation());
    audio::Manager().Update(world_->deltaTime());
    // The swap comes before the screenshot test, so the captured frame is still shown before false
    // ends the loop.
    window_->Swap();
    if (screenshotDone_) return false;
    if (options_.showStats) {
        const double since = static_cast<double>(SDL_GetPerformanceCounter() - statsFrom) / freq;
        if (since >= 1.0) {
            PrintStats(since);
            // Read again after printing, so the time spent on the output is not counted in the
            // next period.
            statsFrom = SDL_GetPerformanceCounter();
        }
    }
    // Checked on every frame, so opening a menu or pausing changes the rate at once. SetRate
    // leaves the due time as it is, so the wait that follows still keeps to the old schedule and
    // the new period applies after it.
    if (const int rate = FrameRateNow(); rate != pacer_.rate()) pacer_.SetRate(rate);
    pacer_.Wait();
    return true;
}

}  // namespace game
