#include "traffic/stall_detector.h"

void StallDetector::OnEnable() {
    stillFor = 0;
    raised_ = false;
    if (!body_) body_ = go().GetComponent<engine::Rigidbody>();
}

void StallDetector::Update() {
    const float kmh = body_ ? glm::length(body_->velocity()) * 3.6f : 0.0f;
    if (kmh >= stallSpeed) {
        stillFor = 0;
        raised_ = false;
        return;
    }
    stillFor += world().deltaTime();
    if (!raised_ && stillFor >= stallTime) {
        raised_ = true;
        OnStall.InvokeFrom(&go());
    }
}

void StallDetector::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("stallSpeed", &StallDetector::stallSpeed);
    e.Field("stallTime", &StallDetector::stallTime);
    e.Field("stillFor", &StallDetector::stillFor, false);
}
