#pragma once
// A button that cycles its image through a list of pictures.

#include <string>
#include <vector>

#include "platform/engine.h"

class UIToggleSprite : public engine::Component {
    BISKOTA_COMPONENT(UIToggleSprite, engine::Component)
  public:
    engine::Image* img = nullptr;   // found on the same object at creation
    engine::Button* btn = nullptr;  // likewise
    std::vector<std::string> sprites;
    int index = 0;          // picture shown now
    bool canToggle = true;  // whether a click advances the picture

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Toggle();

    static void Expose(engine::Exposer& e);
};
