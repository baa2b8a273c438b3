#pragma once
// One item button of a garage list: the button, its label or picture, its highlight-frame holder,
// the lock badge shown until the item is free or bought, and the bumper preview.

#include "platform/engine.h"

class OutlineElement;

class AccesoryButton : public engine::Component {
    BISKOTA_COMPONENT(AccesoryButton, engine::Component)
  public:
    engine::Button* btn = nullptr;
    engine::Text* label = nullptr;
    engine::Image* img = nullptr;
    OutlineElement* outlineElement = nullptr;
    engine::GameObject* lockGO = nullptr;
    engine::MeshRenderer* meshFilter = nullptr;
};
