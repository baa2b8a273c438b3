#pragma once
// Moves a focus frame between the controls of a screen with the arrow keys or a controller's d-pad,
// and presses the focused control with Enter or the controller's A button. While one of the `modal`
// panels is shown, only its controls take the focus (the one shown last wins).

#include <string>
#include <vector>

#include "platform/engine.h"

class FocusNavigator : public engine::Component {
    BISKOTA_COMPONENT(FocusNavigator, engine::Component)
  public:
    // --- Scene data ---------------------------------------------------------------------------------
    engine::RectTransform* frame = nullptr;  // drawn round the focused control
    std::vector<engine::GameObject*> modal;
    engine::Selectable* firstSelected = nullptr;  // takes the first focus outside the modal panels

    void Update() override;

    engine::Selectable* focused() const { return focused_.get(); }
    // Puts the focus on a control (null: none).
    void Focus(engine::Selectable* s);
    // Moves the focus to the nearest control in a direction (x right, y up, screen units).
    void Move(engine::Vec2 direction);
    // Presses the focused control: clicks a button, flips a toggle, starts or ends a text edit.
    void Press();

    // The controls that can take the focus now.
    std::vector<engine::Selectable*> Candidates() const;

  private:
    engine::GameObject* Scope() const;
    void PlaceFrame();
    engine::Ref<engine::Selectable> focused_;
};
