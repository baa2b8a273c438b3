#pragma once
// A drive of the game as the window runs it, without the window: the world with the game's scenes
// and services, the key bindings, the input router and what the start options ask for once the city
// is up (clock, weather, quality, frame-rate label, camera view, autopilot). The window drives it
// frame by frame with its events and frame times; a replay drives it with recorded ones.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game/autopilot_demo.h"
#include "app/game/game_options.h"
#include "app/game/input_router.h"
#include "app/game/key_bindings.h"
#include "app/game/replay_file.h"
#include "app/game/window_bindings.h"
#include "platform/engine.h"
#include "platform/engine/widget_layout.h"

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

class GameSession {
  public:
    explicit GameSession(GameOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The bindings saved in the settings store, then the --bind flags (saved there too); false with
    // `error` for a bad --bind.
    bool LoadBindings(std::string& error);
    KeyBindings& bindings() { return bindings_; }
    KeyBindings& padBindings() { return padBindings_; }

    // From now on the local clock reads `start` plus the time the frames advanced (a drive that is
    // recorded or replayed reads the same clock both times).
    void PinClock(std::int64_t start);

    // Builds the world (`prepare` installs the caller's services and render hook) and loads the
    // first scene; false with `error`.
    bool Start(const ReplayViewport& viewport, bool touchSupported,
               const std::function<void(engine::World&)>& prepare, std::string& error);
    // Runs console commands in the world (the --script file's); false with `error` at the first
    // that fails.
    bool RunScript(const std::string& commands, std::string& error);

    engine::World& world() { return *world_; }
    InputRouter& input() { return *input_; }
    const GameOptions& options() const { return options_; }

    // One frame: the viewport, then the events, then the time it advances.
    void BeginFrame(const ReplayViewport& viewport);
    void Handle(const SDL_Event& e);
    void Step(float dt);
    // The render hook's part of the drive: before drawing, the start options (once the city and its
    // HUD are up); after it, the screenshot key, whose notice flashes when `save` wrote the picture.
    void BeforeDraw(engine::World& world);
    void AfterDraw(const std::function<bool()>& save);

  private:
    void ApplyStartOptions(engine::World& world);
    void ConfirmScreenshot();
    void AfterStep();
    void OnQualitySet(int level);

    GameOptions options_;
    std::unique_ptr<engine::World> world_;
    KeyBindings bindings_;
    KeyBindings padBindings_{BindingKind::Controller};
    WindowBindings controls_{bindings_, padBindings_};
    engine::WidgetWalker walker_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<AutopilotDemo> autopilot_;
    std::optional<std::int64_t> clockStart_;
    double clockElapsed_ = 0;
    bool viewSet_ = false;
    bool startOptionsApplied_ = false;
    int readyFrames_ = 0;
};

// Where the drive ended, one line: frames, time, the bus's position, speed, distance and passengers.
std::string DescribeDriveEnd(engine::World& world);

// Plays a replay without a window: `drive ended ...` on `out`, 0; a refused file: one line on `err`, 1.
int RunReplayHeadless(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace game
