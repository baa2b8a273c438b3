#pragma once
// The game window's program: the window, the world with the game's scenes, the renderer and the
// HUD drawing, input, sound, screenshots and the frame loop.

#include <memory>
#include <string>

#include "app/game/frame_pacer.h"
#include "app/game/game_options.h"
#include "app/game/game_session.h"
#include "app/game/replay_file.h"
#include "platform/engine.h"
#include "render/hud_renderer.h"
#include "render/scene_renderer.h"
#include "render/window.h"
#include "render/window_capture.h"

namespace game {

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
    // The frames of the window: played by the player (and recorded with --record), or read from
    // the --replay file.
    void PlayFrames();
    void ReplayFrames();
    void Draw(engine::World& world);
    // Logs (and with --stats prints) the lobby's first frame and the first drivable frame after it.
    void NoteStartMilestones(engine::World& world);
    bool SaveScreenshot(const std::string& path);
    // Shows on screen for a moment that a screenshot was saved.
    void ConfirmScreenshot(engine::World& world);
    void PrintStats(double seconds);
    // The frame rate for what is on screen: menus and the pause screen are drawn at a lower rate.
    int FrameRateNow();
    // Sound follows the camera; the frame is shown; false once the window should close.
    bool FinishFrame(double freq, std::uint64_t& statsFrom);

    GameOptions options_;
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<render::WindowCapture> capture_;
    std::unique_ptr<render::SceneRenderer> scene_;
    std::unique_ptr<render::HudRenderer> hud_;
    std::unique_ptr<GameSession> session_;
    engine::World* world_ = nullptr;  // the session's
    std::string script_;              // the --script file's commands
    ReplayHeader recordHeader_;       // with --record: the start, written once the window is open
    ReplayWriter recorder_;
    Replay replay_;  // with --replay
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
    bool firstFrameLogged_ = false;
    bool lobbySeen_ = false, lobbyLeft_ = false, driveShown_ = false;
    std::uint64_t lobbyLeftTicks_ = 0;
    // When the scenes after the lobby were built (the driving scene, then the first city).
    std::uint64_t essentialBuiltTicks_ = 0, cityBuiltTicks_ = 0;
    engine::Ref<engine::Component> lobby_;  // reads as null once the lobby is gone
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
