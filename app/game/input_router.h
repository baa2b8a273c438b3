#pragma once
// Turns the window's events into the world's input and into HUD actions:
// - keyboard: key states for the engine, the driving axes from the bound driving keys, and every
//   other bound key acting through the HUD control it stands for (a press is a click; held
//   controls are held while the key is; nothing happens while the control is not interactable, and
//   a hidden control acts only where hiding it does not forbid the action, see ActionInfo);
// - mouse and touch: each pointer presses the HUD control under it (buttons held and clicked on
//   release over them, toggles, sliders, the steering wheel); the mouse position and buttons and
//   the touches also reach the engine for gestures and the cab look;
// - game controllers (SDL's controller database): sticks and triggers drive, buttons act like keys;
// - focus changes reach the world (the HUD pauses on focus loss).

#include <SDL.h>

#include <array>
#include <string>

#include "app/game/key_bindings.h"
#include "platform/engine.h"
#include "platform/engine/widget_layout.h"
#include "platform/vehicle.h"

namespace game {

class InputRouter {
  public:
    InputRouter(engine::World& world, KeyBindings& bindings, engine::WidgetWalker& walker);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Size of the window in its own coordinates and of its drawable in pixels.
    void SetViewport(int windowW, int windowH, int drawableW, int drawableH);
    // Once per frame before the events: per-frame deltas start at zero, touches age a phase.
    void BeginFrame();
    void Handle(const SDL_Event& e);
    // After the events: the driving axes from keys, controllers and held pedals.
    void EndFrame();

    // The key (lower-case SDL key name) the screenshot key is; F12.
    bool screenshotRequested() const { return screenshot_; }
    void ClearScreenshotRequest() { screenshot_ = false; }
    bool quitRequested() const { return quit_; }

    // An action as if its key went down or up (keys and controller buttons come through here).
    void ActionDown(Action a);
    void ActionUp(Action a);
    // Releases every held key, pedal and pointer (focus loss).
    void ReleaseAll();

    // Lower-case SDL name of a key ("left", "e", "escape").
    static std::string KeyName(SDL_Keycode k);
    static bool IsKnownKey(std::string_view name);
    // "pad_" + SDL's name of a controller button ("pad_a", "pad_leftshoulder").
    static bool IsKnownPadButton(std::string_view name);

    // The controller's button bindings (the defaults until set; the caller keeps them alive).
    void SetControllerBindings(KeyBindings* pads) { pads_ = pads ? pads : &defaultPads_; }

  private:
    struct Pointer {
        bool down = false;
        std::int64_t id = 0;  // -1 the mouse, else the finger
        engine::Ref<engine::Selectable> control;
        engine::Ref<vehicle::SteeringWheel> wheel;
        engine::Rect rect{};
        engine::Vec2 position{0};
    };
    engine::Vec2 ToScreen(float x, float y) const;  // window coordinates → pixels, origin bottom-left
    void PointerDown(std::int64_t id, engine::Vec2 p);
    void PointerMove(std::int64_t id, engine::Vec2 p);
    void PointerUp(std::int64_t id, engine::Vec2 p);
    Pointer* FindPointer(std::int64_t id);
    void SlideTo(engine::Slider& s, const engine::Rect& r, engine::Vec2 p);
    engine::GameObject* FindControl(const char* name) const;
    void TouchEvent(const SDL_TouchFingerEvent& f, engine::Touch::Phase phase);
    void ControllerButton(std::uint8_t button, bool down);
    void OpenController(int deviceIndex);

    engine::World& world_;
    KeyBindings& bindings_;
    KeyBindings defaultPads_{BindingKind::Controller};
    KeyBindings* pads_ = &defaultPads_;
    engine::WidgetWalker& walker_;
    int windowW_ = 1, windowH_ = 1, drawW_ = 1, drawH_ = 1;
    std::array<Pointer, 11> pointers_{};
    std::array<engine::Ref<engine::Button>, kActionCount> heldButtons_{};
    std::array<bool, kActionCount> actionHeld_{};
    float mouseDx_ = 0, mouseDy_ = 0;
    float stickX_ = 0, triggerGas_ = 0, triggerBrake_ = 0;
    float lookX_ = 0;  // the right stick
    std::array<SDL_GameController*, 4> controllers_{};
    std::string keyScratch_;
    bool screenshot_ = false;
    bool quit_ = false;
};

}  // namespace game
