#pragma once
// The game window's program: the window, the world with the game's scenes, the renderer and the
// HUD drawing, input, sound, screenshots and the frame loop.

#include <memory>
#include <string>

#include "app/game/autopilot_demo.h"
#include "app/game/frame_pacer.h"
#include "app/game/game_options.h"
#include "app/game/input_router.h"
#include "app/game/key_bindings.h"
#include "app/game/window_bindings.h"
#include "platform/engine.h"
#include "render/hud_renderer.h"
#include "render/scene_renderer.h"
#include "render/window.h"
#include "render/window_capture.h"

namespace game {

// The scene the game opens with: for `--city` a shipped city, the driving scene "Essential" (the
// caller stores the city as "StartCity"), or a scene of the build list by name; without it the
// splash screen when the game's scenes are there, else the test street.
// Empty (with a reason in `error`) when `city` is unknown.
std::string ChooseStartScene(const engine::World& world, const std::string& city, std::string* error);

// The scene the test street is registered under when the build list lacks it.
inline constexpr const char* kTestDriveScene = "TestDrive";
void RegisterGameScenes(engine::World& world);
// Whether `name` is one of the shipped cities.
bool IsCity(const std::string& name);

class GameApp {
  public:
    explicit GameApp(GameOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Runs until the window closes (or the screenshot is written); the program's exit code.
    int Run();

  private:
    bool Start(std::string& error);
    // Runs the --script file's console commands; false (with `error` set) when one fails.
    bool RunScript(std::string& error);
    void Draw(engine::World& world);
    // Puts the clock, the weather, the quality groups and the frame-rate label where --time, --weather,
    // --quality and --fps ask, once the city, its clock and the HUD are up.
    void ApplyClockOptions(engine::World& world);
    // Logs (and with --stats prints) the lobby's first frame and the first drivable frame after it.
    void NoteStartMilestones(engine::World& world);
    bool SaveScreenshot(const std::string& path);
    // Shows on screen for a moment that a screenshot was saved.
    void ConfirmScreenshot(engine::World& world);
    void PrintStats(double seconds);
    // The frame rate for what is on screen: menus and the pause screen are drawn at a lower rate.
    int FrameRateNow();
    // The HUD's quality choice reaches the renderer (shadows, lights) as well as the world.
    void OnQualitySet(int level);
    // Once the bus is in the city: the starting camera view, and the autopilot's trips.
    void AfterStep();

    GameOptions options_;
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<render::WindowCapture> capture_;
    std::unique_ptr<render::SceneRenderer> scene_;
    std::unique_ptr<render::HudRenderer> hud_;
    std::unique_ptr<engine::World> world_;
    KeyBindings bindings_;
    KeyBindings padBindings_{BindingKind::Controller};
    WindowBindings controls_{bindings_, padBindings_};
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<AutopilotDemo> autopilot_;
    bool viewSet_ = false;
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
    bool firstFrameLogged_ = false;
    bool lobbySeen_ = false, lobbyLeft_ = false, driveShown_ = false;
    std::uint64_t lobbyLeftTicks_ = 0;
    // When the scenes after the lobby were built (the driving scene, then the first city).
    std::uint64_t essentialBuiltTicks_ = 0, cityBuiltTicks_ = 0;
    engine::Ref<engine::Component> lobby_;  // reads as null once the lobby is gone
    bool clockApplied_ = false;
    int readyFrames_ = 0;
    std::uint64_t startTicks_ = 0;
    FramePacer pacer_{FramePacer::kFallbackRate};
    int fullRate_ = FramePacer::kFallbackRate;
    const engine::Scene* lastActive_ = nullptr;
    bool menuShown_ = false;
    // Stats over the last second.
    int frames_ = 0;
    long drawCalls_ = 0, triangles_ = 0;
    double cpuFrom_ = 0;  // process CPU seconds at the start of the stats period
};

}  // namespace game
