#pragma once
// The lightning of a thunder clap: while the animator plays its "Thunder" state, a light flickers
// bright twice and dies away.

#include "platform/engine.h"

class ThunderFlash : public engine::Component {
    BISKOTA_COMPONENT(ThunderFlash, engine::Component)
  public:
    engine::Animator* anim = nullptr;  // the weather's, playing "Thunder"
    engine::Light* flash = nullptr;    // a point light of long reach, placed above the camera
    float peakIntensity = 1.6f;
    float height = 40;

    void LateUpdate() override;
};
