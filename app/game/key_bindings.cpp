/*
 * Holds the table that ties each action to its default keys and HUD control, and keeps the current
 * key lists of one keyboard or controller set. The constructor fills the lists from the defaults,
 * Load then lays saved entries over them, and Set and ResetToDefaults change lists and store
 * together. Split and Join convert between the comma-separated text in the store and the lists in
 * memory. Find goes the other way, from a key name to its action, by searching those lists.
 */
#include "app/game/key_bindings.h"

#include <algorithm>
#include <cctype>

#include "content/hud/hud_names.h"
#include "platform/engine/log.h"

namespace game {

namespace {

// Info indexes this table by the enum value, so the rows must stand in the order of Action. Rows
// that leave out the last field get a null whileShown.
const ActionInfo kActions[kActionCount] = {
    {Action::Accelerate, "Accelerate", "up,w", nullptr, false, false},
    {Action::Brake, "Brake", "down,s", nullptr, false, false},
    {Action::SteerLeft, "SteerLeft", "left,a", nullptr, false, false},
    {Action::SteerRight, "SteerRight", "right,d", nullptr, false, false},
    {Action::Handbrake, "Handbrake", "space", nullptr, false, false},
    {Action::Door, "Door", "f", content::hud::kDoor, false, false},
    {Action::Horn, "Horn", "h", content::hud::kHorn, true, true},
    {Action::Parumba1, "Parumba1", "1", content::hud::kParumba1, true, true},
    {Action::Parumba2, "Parumba2", "2", content::hud::kParumba2, true, true},
    {Action::Lights, "Lights", "l", content::hud::kLights, false, true},
    {Action::WinkerLeft, "WinkerLeft", "q", content::hud::kWinkerLeft, false, true},
    {Action::WinkerRight, "WinkerRight", "e", content::hud::kWinkerRight, false, true},
    {Action::Hazard, "Hazard", "z", content::hud::kHazard, false, true},
    {Action::Wiper, "Wiper", "x", content::hud::kWiper, false, true},
    {Action::Strobe, "Strobe", "b", content::hud::kStrobe, false, true},
    {Action::Engine, "Engine", "i", content::hud::kPower, false, true},
    {Action::Gear, "Gear", "r", content::hud::kGear, false, true},
    {Action::Camera, "Camera", "c", content::hud::kCamera, false, true},
    // The pause key opens the option panel and, while it is open, resumes.
    {Action::Pause, "Pause", "escape,p", content::hud::kPause, false, false, content::hud::kResume},
};

// The controller's buttons until the player changes them. Actions not listed have none.
struct PadDefault {
    Action action;
    const char* buttons;
};
// Scanned by action and not indexed, so the order is free here. An action without a row gets an
// empty default and starts unbound, as Strobe does.
const PadDefault kPadDefaults[] = {
    {Action::Door, "pad_a"},
    {Action::Horn, "pad_b"},
    {Action::Lights, "pad_x"},
    {Action::Camera, "pad_y"},
    {Action::Pause, "pad_start"},
    {Action::Engine, "pad_back"},
    {Action::WinkerLeft, "pad_leftshoulder"},
    {Action::WinkerRight, "pad_rightshoulder"},
    {Action::Parumba1, "pad_dpup"},
    {Action::Parumba2, "pad_dpdown"},
    {Action::Hazard, "pad_dpleft"},
    {Action::Wiper, "pad_dpright"},
    {Action::Gear, "pad_leftstick"},
};

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes above 127 can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The reverse of Split: {"up", "w"} becomes "up,w", and an empty list becomes "", which Split
// reads back as unbound.
std::string Join(const std::vector<std::string>& keys) {
    std::string joined;
    for (const std::string& k : keys) joined += (joined.empty() ? "" : ",") + k;
    return joined;
}

}  // namespace

const ActionInfo& Info(Action a) {
    return kActions[static_cast<std::size_t>(a)];
}

bool ActionByName(std::string_view name, Action& out) {
    // Both sides are lowered, so "door" and "DOOR" find the same row.
    const std::string n = Lower(name);
    for (const ActionInfo& i : kActions)
        if (Lower(i.name) == n) return out = i.action, true;
    return false;
}

KeyBindings::KeyBindings(BindingKind kind) : kind_(kind) {
    for (const ActionInfo& i : kActions)
        keys_[static_cast<std::size_t>(i.action)] = Split(Defaults(i.action));
}

std::string_view KeyBindings::Defaults(Action a) const {
    if (kind_ == BindingKind::Keyboard) return Info(a).defaults;
    for (const PadDefault& d : kPadDefaults)
        if (d.action == a) return d.buttons;
    return "";
}

std::string KeyBindings::StoreKey(Action a) const {
    return kind_ == BindingKind::Keyboard ? SettingsKey(a) : std::string("Pad.") + Info(a).name;
}

std::string KeyBindings::SettingsKey(Action a) {
    return std::string("Key.") + Info(a).name;
}

std::vector<std::string> KeyBindings::Split(std::string_view keys) {
    std::vector<std::string> out;
    if (keys.find_first_not_of(' ') == std::string_view::npos) return out;  // unbound
    std::size_t start = 0;
    // The bound includes keys.size() so that a trailing comma yields an empty last name: "up,"
    // gives "up" and "". Load and Set rely on seeing such empty names to drop or refuse them. "up,
    // W" gives "up" and "w".
    while (start <= keys.size()) {
        const std::size_t comma = std::min(keys.find(',', start), keys.size());
        std::string k = Lower(keys.substr(start, comma - start));
        // For a name of spaces alone, find_first_not_of gives npos and the whole name is erased.
        // The next line then computes npos + 1 = 0 and erases nothing more.
        k.erase(0, k.find_first_not_of(' '));
        k.erase(k.find_last_not_of(' ') + 1);
        out.push_back(k);
        start = comma + 1;
    }
    return out;
}

void KeyBindings::Load(engine::SettingsStore& store, bool (*isKnownKey)(std::string_view)) {
    for (const ActionInfo& i : kActions) {
        const std::string key = StoreKey(i.action);
        // Without an entry, the list the action already has stays.
        if (!store.HasKey(key)) continue;
        const std::vector<std::string> saved = Split(store.GetString(key));
        std::vector<std::string> keys;
        for (const std::string& k : saved) {
            if (!k.empty() && (!isKnownKey || isKnownKey(k))) {
                keys.push_back(k);
                continue;
            }
            // Any text may stand in the settings file: show it cut and without control bytes.
            std::string shown = k.substr(0, 32);
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
            engine::log::Warn("settings {}: '{}'{} is not a key name; dropped", key, shown,
                              k.size() > shown.size() ? "..." : "");
        }
        // Tells two cases apart: an entry of "," has names but none usable and keeps the current
        // list, while an entry saved as "" has no names at all and goes on to unbind the action.
        if (keys.empty() && !saved.empty()) continue;  // nothing usable: the default stays
        keys_[static_cast<std::size_t>(i.action)] = std::move(keys);
    }
}

bool KeyBindings::Set(engine::SettingsStore& store, Action action, std::string_view keys,
                      bool (*isKnownKey)(std::string_view)) {
    std::vector<std::string> parsed = Split(keys);
    // Every name is checked before anything is changed, so a refusal leaves both the lists and the
    // store as they were.
    for (const std::string& k : parsed)
        if (k.empty() || (isKnownKey && !isKnownKey(k))) return false;
    if (parsed.empty()) return false;
    // A key stands for one action only: it leaves any other action it was bound to.
    for (std::size_t a = 0; a < keys_.size(); ++a) {
        if (a == static_cast<std::size_t>(action)) continue;
        auto& other = keys_[a];
        const auto before = other.size();
        std::erase_if(other, [&](const std::string& k) {
            return std::find(parsed.begin(), parsed.end(), k) != parsed.end();
        });
        // Only actions that lost a key are saved. Binding "w" to Door turns Accelerate from "up,w"
        // into "up" and saves that. An action losing its last key is saved as "", so the next Load
        // keeps it unbound instead of bringing its default back.
        if (other.size() != before) store.SetString(StoreKey(static_cast<Action>(a)), Join(other));
    }
    // Saved before the move below, which empties parsed.
    store.SetString(StoreKey(action), Join(parsed));
    keys_[static_cast<std::size_t>(action)] = std::move(parsed);
    return true;
}

void KeyBindings::ResetToDefaults(engine::SettingsStore& store) {
    for (const ActionInfo& i : kActions) {
        keys_[static_cast<std::size_t>(i.action)] = Split(Defaults(i.action));
        // The entry is deleted, not overwritten with the default, so a later Load finds no key and
        // takes whatever the defaults then are.
        store.DeleteKey(StoreKey(i.action));
    }
}

// Compares exactly, so the caller must pass a lower-case name. If two actions hold the same key,
// which Load does not prevent, the earlier one in the enum wins.
bool KeyBindings::Find(std::string_view key, Action& out) const {
    for (std::size_t a = 0; a < keys_.size(); ++a)
        for (const std::string& k : keys_[a])
            if (k == key) return out = static_cast<Action>(a), true;
    return false;
}

}  // namespace game
