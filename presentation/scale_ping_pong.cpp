/*
 * Each frame covers a fraction of the remaining way to the current goal and swaps goals on coming
 * near, so the pulse repeats until stopped.
 */
#include "presentation/scale_ping_pong.h"

#include <algorithm>

namespace {
// Closer than this to the scale being approached counts as arrived.
constexpr float kArrived = 0.1f;
}  // namespace

void ScalePingPong::StartPingPong() {
    isScaling = true;
    targetScale = engine::Vec3{target};
    currentTargetScale = targetScale;
}

void ScalePingPong::StopPingPong() {
    isScaling = false;
    go().localScale = normalScale;
}

void ScalePingPong::Update() {
    if (!isScaling) return;
    // At speed 1 a frame of 0.02 s covers 2% of the remaining way; the clamp keeps a long frame
    // from overshooting.
    const float t = std::clamp(world().deltaTime() * speed, 0.0f, 1.0f);
    engine::Vec3& scale = go().localScale;
    scale = glm::mix(scale, currentTargetScale, t);
    // Easing only creeps up on its goal, so near is enough. The distance spans three axes: on the
    // way to 1.2 the swap comes at about 1.142 on each.
    if (glm::distance(scale, currentTargetScale) < kArrived)
        currentTargetScale = currentTargetScale.x != targetScale.x ? targetScale : normalScale;
}

void ScalePingPong::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("StartPingPong", &ScalePingPong::StartPingPong);
    e.Op("StopPingPong", &ScalePingPong::StopPingPong);
    e.Field("target", &ScalePingPong::target);
    e.Field("speed", &ScalePingPong::speed);
    e.Field("isScaling", &ScalePingPong::isScaling, false);
}
