/*
 * Connects a wheel component to the raycast vehicle of its physics world. Enabling adds the wheel
 * to that world's WheelActions, and disabling or destroying it takes it out. Read-outs come from
 * state_, and while that is null they report zero, not grounded or a resting pose.
 */
#include "platform/vehicle/raycast_vehicle.h"

namespace vehicle {

using engine::physics_detail::PhysicsWorld;

namespace {
// A component without a game object has no world to ask, so callers get null and skip the
// registration.
PhysicsWorld* PhysicsOf(const engine::Component& c) {
    return c.gameObject() ? PhysicsWorld::Of(c.world()) : nullptr;
}
engine::StaticValue<std::uint64_t> nextSubstepSerial{1};  // orders the calls
}  // namespace

WheelCollider::~WheelCollider() {
    if (auto* pw = PhysicsOf(*this)) pw->Source<detail::WheelActions>().Remove(*this, *pw);
}

void WheelCollider::OnEnable() {
    if (auto* pw = PhysicsOf(*this)) pw->Source<detail::WheelActions>().Add(*this, *pw);
}

void WheelCollider::OnDisable() {
    if (auto* pw = PhysicsOf(*this)) pw->Source<detail::WheelActions>().Remove(*this, *pw);
}

float WheelCollider::rpm() const {
    return state_ ? state_->rpm : 0.0f;
}

bool WheelCollider::isGrounded() const {
    return state_ && state_->grounded;
}

float WheelCollider::compression() const {
    return state_ ? state_->compression : 0.0f;
}

// hit is written only when the result is true. The collider is asked from the owner at the time of
// the call, while the other values are the stored ones.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!state_ || !state_->grounded) return false;
    hit.collider = state_->owner->GroundCollider(state_->index);
    hit.point = state_->contactPoint;
    hit.normal = state_->contactNormal;
    hit.force = state_->suspensionForce;
    return true;
}

void WheelCollider::GetWorldPose(engine::Vec3& pos, engine::Quat& rot) const {
    if (state_) {
        // The stored pose may be stale after a step and is worked out on demand, so this must come
        // before the reads.
        if (state_->owner) state_->owner->UpdatePose(*state_);
        pos = state_->worldPos;
        rot = state_->worldRot;
        return;
    }
    // Without a state the wheel hangs at full suspension travel, steered but without spin.
    pos = gameObject()->position() - gameObject()->up() * suspensionDistance;
    rot = gameObject()->rotation() * glm::angleAxis(glm::radians(steerAngle), engine::kUp);
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    substepSpeedThreshold = speedThreshold;
    substepsBelow = stepsBelowThreshold;
    substepsAbove = stepsAboveThreshold;
    // A larger serial marks a later call.
    substepSerial = nextSubstepSerial.get()++;
}

// The search starts at the wheel's own object, and the nearest body upwards wins.
engine::Rigidbody* WheelCollider::attachedRigidbody() const {
    for (engine::GameObject* o = gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<engine::Rigidbody>()) return rb;
    return nullptr;
}

}  // namespace vehicle
