#pragma once
// Plays a click sound each time its button is clicked.

#include <string>

#include "platform/engine.h"

class UIButton : public engine::Component {
    BISKOTA_COMPONENT(UIButton, engine::Component)
  public:
    engine::Button* btn = nullptr;  // found on the same object at creation
    std::string sfxID;              // audio item played on click

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Expose(engine::Exposer& e);

  private:
    engine::ListenerId click_;
};
