/*
 * Carries one drive from its start options to the closing report, with frames that come either
 * from a window or from a recording. Start builds the world, installs services, creates the input
 * router and loads the first scene; each frame then goes through BeginFrame, Handle for its
 * events, and Step, which settles the input before the world advances. Options that need a running
 * city wait in the draw hook until sky, HUD and map exist. The headless replay at the end follows
 * the same order, loading the bindings and pinning the clock before Start.
 */
#include "app/game/game_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>

#include "app/sim/bus_values.h"
#include "app/sim/console.h"
#include "content/hud/hud_behaviours.h"
#include "content/hud/hud_names.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "content/testdrive/testdrive_scene.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "frontend/save_trouble_notice.h"
#include "hud/ui_manager.h"
#include "platform/desktop/publisher.h"
#include "platform/local_time.h"
#include "world/misc_manager.h"
#include "world/weather_manager.h"

namespace game {

void RegisterGameScenes(engine::World& world) {
    content::RegisterScenes(world);
    // A scene already registered under this name is kept; the test street is added only when the
    // lookup gives a negative index.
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
        // Other scenes of the build list come through here, and so does a city when "Essential" is
        // not registered but a scene of the city's own name is.
        if (world.SceneIndex(city) >= 0) return city;
        if (error) {
            *error = "unknown city '" + city + "'; the scenes are:";
            for (int i = 0; i < world.SceneCount(); ++i) *error += " " + world.SceneNameAt(i);
        }
        // The empty name is what Start tests for; by then the reason and the list of scenes are in
        // `error`, if the caller gave one.
        return {};
    }
    // Both scenes must be registered: with only one of them the choice falls through to the test
    // street.
    if (world.SceneIndex("Splash") >= 0 && world.SceneIndex("Essential") >= 0) return "Splash";
    // Until the front end is in: the test street.
    return kTestDriveScene;
}

GameSession::GameSession(GameOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    // The event is static and outlives the session, while the handler points at this object, so it
    // has to go first. The router is then destroyed before the world it works on.
    UIManager::OnQualitySet.Remove(engine::Handler<int>::Bind<&GameSession::OnQualitySet>(this));
    input_.reset();
    world_.reset();
    if (clockStart_) local_time::SetFixedNow(std::nullopt);
}

bool GameSession::LoadBindings(std::string& error) {
    // Saved bindings load before the flags, so a flag overrides what was saved for its action.
    // Flags are applied in order: those ahead of a bad one have already been passed to Set when
    // this returns false.
    bindings_.Load(engine::Settings(), &InputRouter::IsKnownKey);
    padBindings_.Load(engine::Settings(), &InputRouter::IsKnownPadButton);
    for (const std::string& b : options_.bindings) {
        const auto eq = b.find('=');
        Action a;
        // Controller buttons ("pad_a") go to the controller's bindings, keys to the keyboard's.
        const bool pad = eq != std::string::npos && b.compare(eq + 1, kPadPrefix.size(), kPadPrefix) == 0;
        // Only the text right after '=' decides: a list that starts with a pad button goes to the
        // controller's bindings as a whole, and each set has its own test for known names.
        KeyBindings& target = pad ? padBindings_ : bindings_;
        // The order of the tests matters. Without '=' the position is npos, and the short circuit
        // keeps it away from both substr calls; `a` is read only after ActionByName has accepted
        // the name.
        if (eq == std::string::npos || !ActionByName(b.substr(0, eq), a) ||
            !target.Set(engine::Settings(), a, b.substr(eq + 1),
                        pad ? &InputRouter::IsKnownPadButton : &InputRouter::IsKnownKey)) {
            error = "--bind wants ACTION=KEY[,KEY] with a known action and key names, not '" +
                    b.substr(0, 100) + (b.size() > 100 ? "..." : "") + "' (see --list-keys)";
            return false;
        }
    }
    return true;
}

void GameSession::PinClock(std::int64_t start) {
    clockStart_ = start;
    // The clock is set at once instead of at the next Step, so a scene loaded after this call
    // already reads `start`. Calling again begins a new count from zero.
    clockElapsed_ = 0;
    local_time::SetFixedNow(local_time::DateTime(std::chrono::seconds(start)));
}

bool GameSession::Start(const ReplayViewport& viewport, bool touchSupported,
                        const std::function<void(engine::World&)>& prepare, std::string& error) {
    world_ = std::make_unique<engine::World>(options_.seed);
    world_->SetService<content::hud::BindingsSource>(&controls_);
    // A saved level outside 0..2 is brought to the nearest valid one, so 7 would become 2.
    world_->renderSettings().qualityLevel = std::clamp(EasySaveManager::Quality(), 0, 2);
    // --quality is the level a drive starts at; the option panel changes it from there.
    if (options_.quality >= 0) {
        world_->renderSettings().qualityLevel = options_.quality;
        UIManager::startQuality = options_.quality;
    }
    UIManager::OnQualitySet.Add(engine::Handler<int>::Bind<&GameSession::OnQualitySet>(this));
    RegisterGameScenes(*world_);
    SaveTroubleNotice::Install(*world_);
    // The window shows no advertisements unless asked to simulate them.
    desktop::InstallPublisher(*world_,
                              *desktop::ChoosePublisherMode(options_.publisher, desktop::PublisherMode::Off));
    const std::string first = ChooseStartScene(*world_, options_.city, &error);
    if (first.empty()) return false;
    // All shipped cities share the scene "Essential", so its name alone does not tell which one to
    // load. The choice travels through the settings store and must be there before LoadSceneNow.
    if (first == "Essential" && IsCity(options_.city))
        engine::Settings().SetString("StartCity", options_.city);
    if (options_.autopilot) {
        // The name of a registered scene is not enough here; the autopilot is created only for a
        // shipped city.
        if (!IsCity(options_.city)) {
            error = "--autopilot drives in a city, not in " + options_.city;
            return false;
        }
        autopilot_ = std::make_unique<AutopilotDemo>(options_.city);
    }
    input_ = std::make_unique<InputRouter>(*world_, bindings_, walker_);
    input_->SetControllerBindings(&padBindings_);
    // The router's constructor sets this flag from SDL's own touch devices, so the caller's value
    // has to be written after it. A replay depends on this to get the recorded value.
    world_->input().touchSupported = touchSupported;
    // Called once the router exists, because the hook a caller installs may use it, and before the
    // scene load, so that services are in place when the scene comes up.
    if (prepare) prepare(*world_);
    world_->screenWidth = viewport.drawW;
    world_->screenHeight = viewport.drawH;
    if (!world_->LoadSceneNow(first)) {
        error = "cannot load the scene " + first;
        return false;
    }
    return true;
}

bool GameSession::RunScript(const std::string& commands, std::string& error) {
    std::istringstream in(commands);
    sim::Console console(*world_, std::cout);
    // A result above zero means a command failed. Details go to the error stream, and `error` gets
    // only the summary. The console works on the world, so Start must have succeeded.
    if (console.Run(in, std::cerr, true) > 0) {
        error = "the script stopped at an error";
        return false;
    }
    return true;
}

void GameSession::OnQualitySet(int level) {
    // ApplyStartOptions also ends up here, through the event it raises for a forced quality.
    if (world_) world_->renderSettings().qualityLevel = std::clamp(level, 0, 2);
}

void GameSession::BeginFrame(const ReplayViewport& v) {
    // The router needs both sizes, as mouse events use window units and hit tests use drawable
    // pixels; the world works with the drawable size alone.
    input_->SetViewport(v.windowW, v.windowH, v.drawW, v.drawH);
    world_->screenWidth = v.drawW;
    world_->screenHeight = v.drawH;
    // Clears the last frame's movement, so it must run before this frame's first event.
    input_->BeginFrame();
}

void GameSession::Handle(const SDL_Event& e) {
    // Any key ends the autopilot demo; the key then acts as usual.
    if (e.type == SDL_KEYDOWN && autopilot_ && autopilot_->driving()) autopilot_->Stop();
    input_->Handle(e);
}

void GameSession::Step(float dt) {
    // Turns the held actions and stick positions into axes: after the frame's last event, and
    // before the world steps and reads them.
    input_->EndFrame();
    if (clockStart_) {
        // The fraction stays in the sum and only the reading is floored. With a start of 1000 and
        // frames adding up to 2.7 s the clock shows 1002; flooring each short frame by itself
        // would never move it.
        clockElapsed_ += static_cast<double>(dt);
        const auto whole = static_cast<std::int64_t>(std::floor(clockElapsed_));
        local_time::SetFixedNow(local_time::DateTime(std::chrono::seconds(*clockStart_ + whole)));
    }
    world_->Step(dt);
    AfterStep();
}

void GameSession::BeforeDraw(engine::World& world) {
    ApplyStartOptions(world);
}

void GameSession::AfterDraw(const std::function<bool()>& save) {
    if (!input_->screenshotRequested()) return;
    // Cleared before saving, so a failed save is not tried again on the next frame.
    input_->ClearScreenshotRequest();
    if (save()) ConfirmScreenshot();
}

void GameSession::ApplyStartOptions(engine::World& world) {
    // A few frames after the city, its clock and the HUD are up (the HUD sets its own quality level
    // at its first frame).
    if (startOptionsApplied_) return;
    const bool ready = SkyManager::Instance && SkyManager::Instance->clockStarted() && UIManager::Instance &&
                       UIManager::Instance->isActiveAndEnabled() && world.FindComponentByClass("Map");
    // The counter grows only on frames where everything is ready, thanks to the short circuit.
    // Four such frames return here and the fifth applies the options.
    if (!ready || ++readyFrames_ < 5) return;
    startOptionsApplied_ = true;
    // The world's quality groups, the traffic limit and the weather follow a forced level, as if
    // the player had chosen it.
    if (options_.quality >= 0) UIManager::OnQualitySet.Raise(options_.quality);
    SkyManager& sky = *SkyManager::Instance;
    // The sky's scale puts noon at 0, dusk at 0.6 and night at 1. Any other text leaves the clock
    // as it is.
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

void GameSession::AfterStep() {
    // Tried after each step until the camera is active, then done once, so a later change of view
    // by the player stays.
    if (options_.view >= 0 && !viewSet_ && BusElementAssistant::_Instance &&
        BusElementAssistant::_Instance->cam &&
        BusElementAssistant::_Instance->cam->go().activeInHierarchy()) {
        viewSet_ = true;
        BusElementAssistant::_Instance->cam->SwitchCamera(options_.view);
    }
    if (autopilot_) autopilot_->Update(*world_);
}

void GameSession::ConfirmScreenshot() {
    // The driving HUD flashes its notice; elsewhere the log line is all.
    engine::GameObject* hud = world_->Find(content::hud::kRoot);
    // A missing HUD, notice or component leads to a null pointer and simply no flash.
    engine::GameObject* notice = hud ? hud->FindDeep(content::hud::kScreenshotNotice) : nullptr;
    if (auto* flash = notice ? notice->GetComponent<content::hud::FlashNotice>() : nullptr) flash->Flash();
}

std::string DescribeDriveEnd(engine::World& world) {
    std::string text =
        fmt::format("drive ended after {} frames ({:.3f} s)", world.frameCount(), world.unscaledTime());
    const engine::GameObject* bus = world.FindWithTag("Player");
    if (!bus) return text + ": no player's bus";
    const engine::Vec3 p = bus->position();
    const engine::Vec3 f = bus->rotation() * engine::Vec3(0, 0, 1);
    // The forward axis gives 0 degrees along +z and 90 along +x. Facing -x, atan2 yields -90, and
    // adding 360 before fmod makes it 270, so the result is never negative.
    const float heading = std::fmod(glm::degrees(std::atan2(f.x, f.z)) + 360.0f, 360.0f);
    text += fmt::format(": bus at ({:.6f}, {:.6f}, {:.6f}) heading {:.4f}", p.x, p.y, p.z, heading);
    // The trip's counters where the game's bus drives.
    engine::Value speed, distance, passengers;
    std::string error;
    // The counters are printed all together or not at all; the error text is dropped, since a
    // world without them is a normal case.
    if (sim::BusValue("speed", speed, error) && sim::BusValue("distance", distance, error) &&
        sim::BusValue("passengers", passengers, error)) {
        float v = 0, d = 0;
        int n = 0;
        engine::Convert(speed, v);
        engine::Convert(distance, d);
        engine::Convert(passengers, n);
        text += fmt::format(", speed {:.6f}, distance {:.6f}, passengers {}", v, d, n);
    }
    return text;
}

int RunReplayHeadless(const std::string& path, std::ostream& out, std::ostream& err) {
    Replay replay;
    std::string error;
    if (!ReadReplay(path, replay, error)) {
        err << "error: " << error << "\n";
        return 1;
    }
    // Done before the session reads any settings, because LoadBindings and Start both go to the
    // store.
    InstallStores(replay.header);
    GameOptions options;
    OptionsFromHeader(replay.header, options);
    GameSession session(options);
    if (!session.LoadBindings(error)) {
        err << "error: " << error << "\n";
        return 1;
    }
    session.PinClock(replay.header.localClock);
    ReplayViewport viewport = replay.header.viewport;
    // The start options count drawn frames, so the hook must run here as well for them to take
    // effect on the right frame. Holding the session by reference works because the session owns
    // the world and outlives it.
    const auto prepare = [&session](engine::World& w) {
        // Drawn nothing, the screenshot key "saves" as it did in the window.
        w.SetRenderHook([&session](engine::World& world) {
            session.BeforeDraw(world);
            session.AfterDraw([] { return true; });
        });
    };
    if (!session.Start(viewport, replay.header.touchSupported, prepare, error) ||
        (!replay.header.script.empty() && !session.RunScript(replay.header.script, error))) {
        err << "error: the replay cannot start: " << error << "\n";
        return 1;
    }
    for (const ReplayFrame& frame : replay.frames) {
        // A frame brings a viewport only when the size changed; otherwise the last one stays in
        // force.
        if (frame.resized) viewport = frame.viewport;
        session.BeginFrame(viewport);
        for (const SDL_Event& e : frame.events) session.Handle(e);
        session.Step(frame.dt);
    }
    // The report reads the live world, so it is written before Quit.
    out << DescribeDriveEnd(session.world()) << "\n";
    session.world().Quit();
    return 0;
}

}  // namespace game
