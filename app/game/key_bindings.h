#pragma once
// The keyboard's actions and which keys stand for them. Driving keys feed the input axes that the
// bus reads ("Horizontal", "Vertical", "Handbrake"); every other action stands for a HUD control and acts
// through it. Bindings are saved in the settings store under "Key.<action>" as key names
// separated by commas ("up,w"); game controller buttons likewise under "Pad.<action>" ("pad_a").

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/settings.h"

namespace game {

enum class Action {
    Accelerate,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    Door,
    Horn,
    Parumba1,
    Parumba2,
    Lights,
    WinkerLeft,
    WinkerRight,
    Hazard,
    Wiper,
    Strobe,
    Engine,
    Gear,
    Camera,
    Pause,
    kCount
};

inline constexpr int kActionCount = static_cast<int>(Action::kCount);

struct ActionInfo {
    Action action;
    const char* name;      // as saved and as given to --bind
    const char* defaults;  // key names, comma separated
    const char* control;   // the HUD control it acts through (null: a driving axis)
    bool held;             // the control is held while the key is (pointer down .. up)
    // The key acts through its control's operation even while the control's panel is hidden (the
    // dashboard gives way to the driver's indicators in the cab view). False where hiding the
    // control is what forbids the action: the door away from a stop, the pause button while paused.
    bool whileHidden;
    // Acts on this control instead while it is shown (null: none): the pause keys resume while the
    // option panel is open.
    const char* whileShown = nullptr;
};

const ActionInfo& Info(Action a);
// The action of a name ("Door"), case-insensitive; false when there is none.
bool ActionByName(std::string_view name, Action& out);

// Keys on the keyboard, or buttons on a game controller: the same actions, saved apart.
enum class BindingKind { Keyboard, Controller };

// Controller buttons are named "pad_" + SDL's name of the button ("pad_a", "pad_dpup").
inline constexpr std::string_view kPadPrefix = "pad_";

class KeyBindings {
  public:
    explicit KeyBindings(BindingKind kind = BindingKind::Keyboard);
    BindingKind kind() const { return kind_; }
    // Reads saved bindings (missing ones keep their defaults). A saved key name that is empty or
    // unknown to `isKnownKey` (when given) is dropped with a log line; an entry left with no key at
    // all keeps the default. An entry saved empty leaves the action unbound.
    void Load(engine::SettingsStore& store, bool (*isKnownKey)(std::string_view) = nullptr);
    // Binds `keys` (comma separated key names) to `action` and saves it; false (nothing changed)
    // when a key name is empty or unknown to `isKnownKey`.
    bool Set(engine::SettingsStore& store, Action action, std::string_view keys,
             bool (*isKnownKey)(std::string_view));
    void ResetToDefaults(engine::SettingsStore& store);
    // The action a key name is bound to; false when none. Lower-case key names ("left", "e").
    bool Find(std::string_view key, Action& out) const;
    const std::vector<std::string>& Keys(Action a) const { return keys_[static_cast<std::size_t>(a)]; }
    // Where an action's keys are saved: "Key.<action>"; controller buttons under "Pad.<action>".
    static std::string SettingsKey(Action a);
    std::string StoreKey(Action a) const;
    // The keys an action has until the player changes them (comma separated).
    std::string_view Defaults(Action a) const;

  private:
    static std::vector<std::string> Split(std::string_view keys);
    BindingKind kind_;
    std::array<std::vector<std::string>, kActionCount> keys_;
};

}  // namespace game
