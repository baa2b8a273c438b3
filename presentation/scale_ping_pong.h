#pragma once
// A pulsing scale: eases towards the pulse scale, back to the resting scale, and so on.

#include "platform/engine.h"

class ScalePingPong : public engine::Component {
    BISKOTA_COMPONENT(ScalePingPong, engine::Component)
  public:
    float target = 1.2f;  // pulse scale factor (scene data)
    float speed = 1;      // approach rate
    bool isScaling = false;
    engine::Vec3 targetScale{1};
    engine::Vec3 normalScale{1};
    engine::Vec3 currentTargetScale{1};

    void Update() override;

    void StartPingPong();
    void StopPingPong();

    static void Expose(engine::Exposer& e);
};
