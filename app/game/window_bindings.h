#pragma once
// The game window's keyboard and controller bindings as the controls screen sees them.

#include "app/game/key_bindings.h"
#include "content/hud/bindings_source.h"

namespace game {

class WindowBindings : public content::hud::BindingsSource {
  public:
    WindowBindings(KeyBindings& keys, KeyBindings& pads) : keys_(keys), pads_(pads) {}
    int ActionCount() const override { return kActionCount; }
    std::string ActionName(int action) const override;
    std::string Bound(int action, bool pad) const override;
    bool Bind(int action, std::string_view name, bool pad) override;
    void ResetToDefaults() override;

  private:
    KeyBindings& keys_;
    KeyBindings& pads_;
};

}  // namespace game
