#pragma once
// What the controls screen edits: the actions with their keyboard keys and controller buttons. The
// game window keeps the bindings and installs one of these as a world service; without one (the
// console) the controls screen has nothing to show and its button stays hidden.

#include <string>
#include <string_view>

namespace content::hud {

class BindingsSource {
  public:
    virtual ~BindingsSource() = default;
    virtual int ActionCount() const = 0;
    // The action's name as saved and as given to --bind ("Door").
    virtual std::string ActionName(int action) const = 0;
    // Its keys (pad = false) or controller buttons (pad = true), comma separated.
    virtual std::string Bound(int action, bool pad) const = 0;
    // Makes `name` the one key (or button) of the action, saves it, and takes it from any other
    // action; false (nothing changed) when the name is not one of the kind asked for.
    virtual bool Bind(int action, std::string_view name, bool pad) = 0;
    virtual void ResetToDefaults() = 0;
};

}  // namespace content::hud
