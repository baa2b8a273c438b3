#pragma once
// A free-look camera turned by the mouse axes, without limits on the pitch.

#include "platform/engine.h"

class RoatateCamera : public engine::Component {
    BISKOTA_COMPONENT(RoatateCamera, engine::Component)
  public:
    float senstivity = 5;
    void Update() override;
    static void Expose(engine::Exposer& e);
};
