/*
 * Finds the main camera and measures the object's distance to it, on a one-second timer that runs
 * from becoming visible to becoming invisible.
 */
#include "road/check_distance.h"

namespace {

// The camera the player looks through: the one named or tagged "MainCamera", else any camera.
engine::GameObject* MainCamera(const engine::World& w) {
    if (engine::GameObject* o = w.FindWithTag("MainCamera")) return o;
    if (engine::GameObject* o = w.Find("MainCamera")) return o;
    auto* any = w.FindObjectOfType<engine::Camera>();
    return any ? any->gameObject() : nullptr;
}

}  // namespace

void CheckDistance::Start() {
    cam_ = MainCamera(world());
}

void CheckDistance::OnBecameVisible() {
    Check();
    // A timer still running is dropped first, so that the tests do not double up.
    CancelInvoke("Check");
    InvokeRepeating("Check", 1, 1);
}

void CheckDistance::OnBecameInvisible() {
    CancelInvoke("Check");
}

void CheckDistance::Check() {
    // Start may have found no camera, so it is looked up again.
    if (!cam_) cam_ = MainCamera(world());
    if (!cam_) return;
    // Exactly at the threshold counts as far. The event is raised at each test, not just on a
    // change.
    const bool near = glm::length(go().position() - cam_->position()) < threshold;
    if (near)
        OnNear.InvokeFrom(&go());
    else
        OnFar.InvokeFrom(&go());
    if (obj) obj->SetActive(near);
}

void CheckDistance::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Check", &CheckDistance::Check);
    e.Field("threshold", &CheckDistance::threshold);
    e.Field("showGizmos", &CheckDistance::showGizmos);
}
