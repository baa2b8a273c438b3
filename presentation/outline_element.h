#pragma once
// The highlight frame of a garage list: one frame per list, moved onto the chosen element.

#include "platform/engine.h"
#include "presentation/group_outline.h"

class OutlineElement : public engine::Component {
    BISKOTA_COMPONENT(OutlineElement, engine::Component)
  public:
    engine::RectTransform* outline = nullptr;  // the frame shared by the element's group
    eGroupOutline group = eGroupOutline::NONE;
    int id = -1;  // the item the element stands for

    void OnEnable() override;

    // Moves the group's frame onto this element.
    void SetActive();
    // Hides the group's frame.
    void Deactive();

    static void Expose(engine::Exposer& e);
};
