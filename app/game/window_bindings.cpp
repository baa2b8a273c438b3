/*
 * Adapts two binding tables, keyboard and controller, to the numbered actions and plain strings of
 * the controls screen. Reads come from the table that `pad` picks, and changes go through that
 * table together with the engine's settings store.
 */
#include "app/game/window_bindings.h"

#include "app/game/input_router.h"

namespace game {

std::string WindowBindings::ActionName(int action) const {
    if (action < 0 || action >= kActionCount) return {};
    return Info(static_cast<Action>(action)).name;
}

// Joins the names with commas and no spaces, as in "a,left"; an action without keys, or out of
// range, gives an empty string.
std::string WindowBindings::Bound(int action, bool pad) const {
    if (action < 0 || action >= kActionCount) return {};
    std::string joined;
    for (const std::string& k : (pad ? pads_ : keys_).Keys(static_cast<Action>(action)))
        joined += (joined.empty() ? "" : ",") + k;
    return joined;
}

bool WindowBindings::Bind(int action, std::string_view name, bool pad) {
    // The comma separates names in what Bound returns, so a name holding one could not be told
    // from two.
    if (action < 0 || action >= kActionCount || name.find(',') != std::string_view::npos) return false;
    // F12 is the screenshot key whatever the bindings say.
    if (!pad && name == "f12") return false;
    return (pad ? pads_ : keys_)
        .Set(engine::Settings(), static_cast<Action>(action), name,
             pad ? &InputRouter::IsKnownPadButton : &InputRouter::IsKnownKey);
}

void WindowBindings::ResetToDefaults() {
    keys_.ResetToDefaults(engine::Settings());
    pads_.ResetToDefaults(engine::Settings());
}

}  // namespace game
