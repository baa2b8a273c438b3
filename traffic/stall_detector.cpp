/*
 * Times how long a vehicle has been slow, and how long it has been slow under drive, and raises
 * OnStall when either time runs out. The event fires once per standstill; reaching stallSpeed or
 * being enabled again clears both times.
 */
#include "traffic/stall_detector.h"

#include "traffic/ai_wheel_drive.h"

void StallDetector::OnEnable() {
    stillFor = pushingFor = 0;
    raised_ = false;
    if (!body_) body_ = go().GetComponent<engine::Rigidbody>();
}

void StallDetector::Update() {
    const float kmh = body_ ? glm::length(body_->velocity()) * 3.6f : 0.0f;
    if (kmh >= stallSpeed) {
        stillFor = pushingFor = 0;
        raised_ = false;
        return;
    }
    stillFor += world().deltaTime();
    const bool pushing = driver && driver->targetTorque > 0 && !driver->braking;
    // Only unbroken pushing counts: one frame of braking or without torque starts it from zero.
    pushingFor = pushing ? pushingFor + world().deltaTime() : 0.0f;
    if (!raised_ && (stillFor >= stallTime || (pushingTime > 0 && pushingFor >= pushingTime))) {
        raised_ = true;
        OnStall.InvokeFrom(&go());
    }
}

void StallDetector::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("stallSpeed", &StallDetector::stallSpeed);
    e.Field("stallTime", &StallDetector::stallTime);
    e.Field("stillFor", &StallDetector::stillFor, false);
    e.Field("pushingTime", &StallDetector::pushingTime);
    e.Field("pushingFor", &StallDetector::pushingFor, false);
}
