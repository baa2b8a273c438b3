#pragma once
// The controls screen: every action with its key and its controller button. Choosing one waits for
// the next key (or button) the player presses and binds it; Esc cancels the wait. Opened from the
// pause panel and from the lobby.

#include <vector>

#include "content/hud/bindings_source.h"
#include "platform/engine.h"

namespace content::hud {

inline constexpr const char* kControlsPanel = "ControlsPanel";
inline constexpr const char* kControlsButton = "ControlsButton";

class ControlsMenu : public engine::Component {
    BISKOTA_COMPONENT(ControlsMenu, engine::Component)
  public:
    struct Row {
        engine::Text* keys = nullptr;
        engine::Text* pad = nullptr;
    };
    engine::GameObject* panel = nullptr;  // shown while open
    engine::Text* prompt = nullptr;
    std::vector<Row> rows;  // one per action, in the source's order

    // The menu waiting for a key, if any: the input layer hands it the next key or button.
    static ControlsMenu* Listening();

    void Open();
    void Close();
    // Waits for a key (even `slot`) or a controller button (odd `slot`) for action slot / 2.
    void BeginRebind(int slot);
    void ResetDefaults();
    // From the input layer while listening. A key while a button is awaited (or the reverse) is
    // ignored; Esc cancels.
    void Assign(std::string_view name, bool pad);
    void Cancel();
    bool listening() const { return waitingFor_ >= 0; }

    void OnDisable() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);

  private:
    BindingsSource* Source() const;
    void Refresh();
    void SetPrompt(const char* english, const char* indonesian, const std::string& action = {});
    int waitingFor_ = -1;
};

// The panel (hidden) over the whole of `parent`, a canvas; its ControlsMenu sits on the panel's
// object. With no bindings source in the world the panel is still built, with no rows.
ControlsMenu* BuildControlsPanel(engine::World& world, engine::GameObject* parent);

}  // namespace content::hud
