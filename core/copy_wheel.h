#pragma once
// A dummy wheel (an extra axle with no physics wheel of its own) that follows a real wheel's height
// and rolling angle.

#include "platform/engine.h"

class CopyWheel : public engine::Component {
    BISKOTA_COMPONENT(CopyWheel, engine::Component)
  public:
    engine::GameObject* wheel = nullptr;  // the wheel to copy

    void LateUpdate() override;
};
