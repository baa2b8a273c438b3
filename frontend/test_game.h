#pragma once
// The test bootstrap: on its first frame, adds "Jakarta" to the open scenes in the background.

#include "platform/engine.h"

class TestGame : public engine::Component {
    BISKOTA_COMPONENT(TestGame, engine::Component)
  public:
    void Start() override;
};
