#pragma once
// The minimap's camera: placed over the player's bus when enabled, keeping its own height.

#include "platform/engine.h"

class MinimapCamera : public engine::Component {
    BISKOTA_COMPONENT(MinimapCamera, engine::Component)
  public:
    void OnEnable() override;
};
