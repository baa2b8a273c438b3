/*
 * Compares the bus's height with the last remembered safe place on every update and moves the bus
 * back once it has dropped too far. Remember is static and writes through Instance, so a place
 * reported while no guard is registered is dropped; Start then falls back to the object's own
 * pose.
 */
#include "core/fall_guard.h"

void FallGuard::Remember(const engine::Vec3& position, const engine::Quat& rotation) {
    FallGuard* guard = Instance;
    if (!guard) return;
    guard->safePosition_ = position;
    guard->safeRotation_ = rotation;
    guard->remembered_ = true;
}

void FallGuard::Awake() {
    Instance = this;
    if (!car) car = go().GetComponent<vehicle::CarController>();
}

void FallGuard::Start() {
    // Until the bus is placed, it stands where the scene put it.
    if (!remembered_) Remember(go().position(), go().rotation());
}

void FallGuard::Update() {
    // With a safe height of 12 and fallDepth 40 the limit is -28; the bus must be below it, not
    // just at it.
    if (go().position().y < safePosition_.y - fallDepth) PutBack();
}

void FallGuard::PutBack() {
    const engine::Vec3 at = go().position();
    engine::log::Info(
        "the bus fell below the world at ({:.1f}, {:.1f}, {:.1f}); put back at ({:.1f}, {:.1f}, {:.1f})",
        at.x, at.y, at.z, safePosition_.x, safePosition_.y, safePosition_.z);
    if (car)
        car->Teleport(safePosition_, safeRotation_);
    else
        go().SetPositionAndRotation(safePosition_, safeRotation_);
    if (vehicle::VehicleCamera::Instance) vehicle::VehicleCamera::Instance->ResetCamera();
    ++putBack_;
}

void FallGuard::OnDestroy() {
    // A newer guard may have taken over Instance, and must keep it.
    if (Instance.get() == this) Instance = nullptr;
}

void FallGuard::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("fallDepth", &FallGuard::fallDepth);
    e.Property<FallGuard, int>("putBackCount", [](const FallGuard& g) { return g.putBackCount(); });
    e.Op("PutBack", &FallGuard::PutBack);
}
