#include "world/thunder_flash.h"

#include <cmath>

void ThunderFlash::LateUpdate() {
    if (!flash) return;
    float i = 0;
    if (anim && anim->IsInState("Thunder")) {
        const float t = anim->GetCurrentState().normalizedTime;
        // Two strokes, at 10 % and 30 % of the clip, each a quick decay.
        for (const float at : {0.12f, 0.3f})
            if (t >= at) i = std::max(i, std::exp(-(t - at) * 25.0f));
        if (t >= 1) i = 0;
    }
    const bool on = i > 0.01f;
    if (on && !flash->enabled()) {
        // The stroke lights the sky above whoever is watching.
        if (auto* cam = world().FindObjectOfType<engine::Camera>())
            flash->go().SetPosition(cam->go().position() + engine::Vec3(0, height, 0));
    }
    flash->intensity = i * peakIntensity;
    if (flash->enabled() != on) flash->SetEnabled(on);
}
