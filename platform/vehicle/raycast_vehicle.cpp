/*
 * Runs the engine's wheel colliders on Bullet's btRaycastVehicle. WheelActions keeps the
 * registered wheels, groups them by rigid body and gives a non-kinematic body with wheels one
 * VehicleProxy as its action, rebuilt when its set of wheels changes. In a physics step,
 * BeforeStep passes steering and torques to Bullet and solves the wheels in sub-steps; AfterStep
 * then copies contact and suspension into the state that each wheel points to. The suspension rays
 * go through WheelRaycaster, which reuses answers within a step. Wheel poses and ground colliders
 * are worked out on request.
 */
#include "platform/vehicle/raycast_vehicle.h"

#include <algorithm>
#include <cmath>

namespace vehicle::detail {

using engine::physics_detail::BodyProxy;
using engine::physics_detail::ColliderProxy;
using engine::physics_detail::FromBt;
using engine::physics_detail::HandleKind;
using engine::physics_detail::PhysicsWorld;
using engine::physics_detail::ToBt;

namespace {

// Finds the nearest surface a wheel may stand on. Objects are sorted out first in needsCollision;
// single shapes, their triggers and their layers are judged in addSingleResult.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer,
             PhysicsWorld& pw)
        : ClosestRayResultCallback(from, to), self_(self), layer_(layer), pw_(pw) {}
    // Replaces Bullet's own group and mask test. The own chassis is left out, or the ray could end
    // on the body the wheel belongs to.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_) return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return static_cast<HandleKind>(o->getUserIndex()) != HandleKind::None;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet reports the child's index as the triangle index; -1 stands
        // for no child.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        // Returning the closest fraction unchanged rejects the hit without shortening the ray, so
        // the road behind a trigger is still found.
        if (!c || !c->registered || c->collider->isTrigger()) return m_closestHitFraction;
        if (!pw_.LayersCollide(layer_, c->object->layer)) return m_closestHitFraction;
        // Bullet reports hits no farther than the closest one so far, so the last collider
        // accepted belongs to the final hit.
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* self_;
    int layer_;
    PhysicsWorld& pw_;
    ColliderProxy* hit = nullptr;
};

}  // namespace

// Forgets the previous step's answers, since bodies have moved since. Room for one answer per
// wheel is reserved here so that castRay need not allocate.
void WheelRaycaster::BeginStep(int wheels) {
    answers_.clear();
    if (answers_.capacity() < static_cast<std::size_t>(wheels))
        answers_.reserve(static_cast<std::size_t>(wheels));
    remembering_ = true;
}

// The chassis does not move between sub-steps, so each wheel asks for the same ray again and an
// exact comparison finds it. With 4 wheels and 5 sub-steps, 20 calls cost 4 world queries.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    if (!remembering_) return Cast(from, to, result);
    for (const Answer& a : answers_)
        if (a.from == from && a.to == to) {
            // Misses are remembered too: they return null and leave the caller's result untouched.
            // lastCollider is restored either way, so it matches the ray just asked for.
            if (a.object) result = a.result;
            lastCollider = a.collider;
            return a.object;
        }
    Answer a{from, to, {}, nullptr, nullptr};
    a.object = Cast(from, to, a.result);
    a.collider = lastCollider;
    if (a.object) result = a.result;
    // Rays beyond the reserved room are still answered, just not remembered.
    if (answers_.size() < answers_.capacity()) answers_.push_back(a);
    return a.object;
}

void* WheelRaycaster::Cast(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRay cb(from, to, chassis_, layer_, pw_);
    world_.rayTest(from, to, cb);
    // Cleared before the hit is examined, so a miss does not leave the collider of an earlier ray
    // behind.
    lastCollider = nullptr;
    if (!cb.hasHit() || !cb.hit) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    lastCollider = cb.hit->collider;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

// Wheels are added in list order, so one index serves wheels_, states_ and Bullet's wheels.
// Mounting points, spring values and radii are read here once; changing them on a wheel later does
// not reach this vehicle.
VehicleProxy::VehicleProxy(PhysicsWorld& pw, BodyProxy& body, std::vector<WheelCollider*> wheels)
    : pw_(pw), body_(body), wheels_(std::move(wheels)) {
    btRigidBody* chassis = body.body.get();
    // A chassis that fell asleep would no longer respond to the wheels' forces.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    raycaster_ = std::make_unique<WheelRaycaster>(pw.bt(), chassis, body.object->layer, pw);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    // Names the axes for Bullet: x is right, y is up and z is forward.
    vehicle_->setCoordinateSystem(0, 1, 2);
    const btTransform inv = chassis->getWorldTransform().inverse();
    const float n = static_cast<float>(wheels_.size());
    // Sized before the loop because each wheel keeps a pointer into this array; resizing it later
    // would leave those pointers dangling.
    states_.resize(wheels_.size());
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        btVector3 cs = inv * ToBt(w.gameObject()->position());
        float rest = std::max(w.suspensionDistance, 0.01f);
        btWheelInfo& wi = vehicle_->addWheel(cs, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                             std::max(w.radius, 0.05f), tuning, cs.z() > 0);
        // The wheel's values are per share of the sprung mass; Bullet's are per whole mass.
        float k = std::max(w.suspensionStiffness, 0.1f);
        // Bullet multiplies by the whole chassis mass for each wheel, hence the division: k = 40
        // on 4 wheels becomes 10.
        wi.m_suspensionStiffness = k / n;
        // 2·√k is critical damping for the wheel's share of the mass, so the wheel's damping
        // values are fractions of critical. With k = 36, 4 wheels and a value of 0.5, this gives
        // 0.5 · 12 / 4 = 1.5.
        wi.m_wheelsDampingCompression = w.dampingCompression * 2 * std::sqrt(k) / n;
        wi.m_wheelsDampingRelaxation = w.dampingRelaxation * 2 * std::sqrt(k) / n;
        wi.m_frictionSlip = w.frictionSlip;
        wi.m_rollInfluence = w.rollInfluence;
        wi.m_maxSuspensionTravelCm = rest * 100;
        wi.m_maxSuspensionForce = w.maxSuspensionForce;
        states_[i].index = static_cast<int>(i);
        states_[i].owner = this;
        // Gives the wheel a valid pose until the first step has run.
        states_[i].worldPos = w.gameObject()->position();
        states_[i].worldRot = w.gameObject()->rotation();
        w.state_ = &states_[i];
    }
    vehicle_->resetSuspension();
    // The vehicle applies the chassis's gravity itself, before the wheels: then the brakes and tyres
    // cancel this step's pull too, and a braked vehicle on a slope does not creep by g·dt per step.
    if (!(chassis->getFlags() & BT_DISABLE_WORLD_GRAVITY) && body.rb->useGravity()) {
        // Remembered so that the destructor gives gravity back only where this vehicle took it.
        ownsGravity_ = true;
        chassis->setFlags(chassis->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag just keeps the world from assigning gravity; the value already set on the body
        // would still act.
        chassis->setGravity(btVector3(0, 0, 0));
    }
}

// Hands gravity back if the body still exists. A wheel's state is cleared only while it points
// into this vehicle, as the wheel may already belong to a newer one.
VehicleProxy::~VehicleProxy() {
    if (ownsGravity_ && body_.body) {
        body_.body->setFlags(body_.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_.body->setGravity(pw_.bt().getGravity());
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        if (wheels_[i]->state_ == &states_[i]) wheels_[i]->state_ = nullptr;
}

void VehicleProxy::Configure(float speedThreshold, int below, int above) {
    speedThreshold_ = speedThreshold;
    // At least one sub-step is needed, because Update divides the step by this number.
    stepsBelow_ = std::clamp(below, 1, 16);
    stepsAbove_ = std::clamp(above, 1, 16);
}

void VehicleProxy::BeforeStep(float dt) {
    // The most recently configured wheel decides the sub-stepping of the whole vehicle.
    const WheelCollider* latest = nullptr;
    // A serial of 0 marks a wheel whose sub-steps were not configured. If that holds for all of
    // them, the current values stay.
    for (const WheelCollider* w : wheels_)
        if (w->substepSerial && (!latest || w->substepSerial > latest->substepSerial)) latest = w;
    if (latest) Configure(latest->substepSpeedThreshold, latest->substepsBelow, latest->substepsAbove);
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const WheelCollider& w = *wheels_[i];
        int idx = static_cast<int>(i);
        vehicle_->setSteeringValue(std::clamp(w.steerAngle, -89.0f, 89.0f) * SIMD_PI / 180.0f, idx);
        // Bullet takes a force at the tread, so torque is divided by radius: 3600 N·m on a 0.5 m
        // wheel is 7200 N.
        vehicle_->applyEngineForce(w.motorTorque / vehicle_->getWheelInfo(idx).m_wheelsRadius, idx);
    }
    // Gravity, then the wheel impulses, all before the body is integrated: a vehicle at rest reads
    // a velocity of zero after the step.
    btRigidBody& chassis = *body_.body;
    // The impulse is mass · g · dt. An inverse mass of zero means an immovable body, which would
    // divide by zero.
    if (ownsGravity_ && chassis.getInvMass() > 0)
        chassis.applyCentralImpulse(pw_.bt().getGravity() * (dt / chassis.getInvMass()));
    Update(dt);
}

// Solves the wheels n times over equal parts of the step, choosing n by the chassis speed in m/s.
// The body itself is not moved in between; just its velocity changes.
void VehicleProxy::Update(btScalar step) {
    float speed = body_.body->getLinearVelocity().length();
    int n = speed < speedThreshold_ ? stepsBelow_ : stepsAbove_;
    // The brake impulse scales with this length, so the total over a step does not depend on n:
    // 2000 N·m at 0.5 m for 0.005 s is 20 N·s per sub-step.
    btScalar sub = step / static_cast<btScalar>(n);
    raycaster_->BeginStep(vehicle_->getNumWheels());
    for (int k = 0; k < n; ++k) {
        for (std::size_t i = 0; i < wheels_.size(); ++i) {
            int idx = static_cast<int>(i);
            const btWheelInfo& wi = vehicle_->getWheelInfo(idx);
            // Bullet's brake is the largest rolling-friction impulse of one solver call.
            vehicle_->setBrake(std::max(wheels_[i]->brakeTorque, 0.0f) / wi.m_wheelsRadius * sub, idx);
        }
        vehicle_->updateVehicle(sub);
        HoldWithBrakes();
    }
    raycaster_->EndStep();
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const btWheelInfo& wi = vehicle_->getWheelInfo(static_cast<int>(i));
        // Uses the turn made in the last sub-step, hence the division by sub: 0.1 rad in 0.005 s
        // is 20 rad/s, about 191 rpm.
        states_[i].rpm = wi.m_deltaRotation / sub * 60.0f / (2 * SIMD_PI);
    }
}

void VehicleProxy::HoldWithBrakes() {
    // Bullet's rolling friction takes out only part of the along-track velocity per solve, so a
    // braked vehicle on a slope would creep. Near rest the brakes grip like static friction: they
    // stop the along-track motion, with no more impulse than the grounded wheels' brakes give.
    btRigidBody& chassis = *body_.body;
    if (chassis.getInvMass() <= 0) return;
    btScalar capacity = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& wi = vehicle_->getWheelInfo(i);
        // Wheels in the air cannot hold the vehicle, so their brakes do not count.
        if (wi.m_raycastInfo.m_isInContact) capacity += wi.m_brake;
    }
    if (capacity <= 0) return;
    const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
    const btScalar along = chassis.getLinearVelocity().dot(forward);
    constexpr btScalar kHoldSpeed = 0.3f;  // m/s
    // Above this speed Bullet's own rolling friction does the braking alone.
    if (std::fabs(along) > kHoldSpeed) return;
    // The impulse that would stop the body, cut to what the brakes can give. For 12000 kg at 0.1
    // m/s that is 1200 N·s; with a capacity of 80 the speed falls to about 0.093.
    const btScalar impulse = std::clamp(-along / chassis.getInvMass(), -capacity, capacity);
    chassis.applyCentralImpulse(forward * impulse);
}

void VehicleProxy::AfterStep(float) {
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const btWheelInfo& wi = vehicle_->getWheelInfo(static_cast<int>(i));
        WheelState& s = states_[i];
        s.grounded = wi.m_raycastInfo.m_isInContact;
        s.contactPoint = FromBt(wi.m_raycastInfo.m_contactPointWS);
        s.contactNormal = FromBt(wi.m_raycastInfo.m_contactNormalWS);
        s.suspensionForce = s.grounded ? wi.m_wheelsSuspensionForce : 0.0f;
        float rest = wi.getSuspensionRestLength();
        // 0 is a fully extended spring and 1 a fully compressed one: a rest length of 0.3 and a
        // current length of 0.24 give 0.2. The constructor keeps rest at 0.01 or more, so the
        // division holds.
        s.compression = std::clamp((rest - wi.m_raycastInfo.m_suspensionLength) / rest, 0.0f, 1.0f);
        s.spin = wi.m_rotation;
        s.poseStale = true;  // worked out when asked for (most wheels of the traffic are never drawn)
    }
}

// Runs at most once per wheel between two steps; further calls return at once until AfterStep
// marks the pose stale again.
void VehicleProxy::UpdatePose(WheelState& s) {
    if (!s.poseStale) return;
    s.poseStale = false;
    // From the chassis as it is now and the suspension as the last step left it. (Bullet's own
    // updateWheelTransform would also clear the wheel's contact, which GetGroundHit still needs.)
    const btWheelInfo& wi = vehicle_->getWheelInfo(s.index);
    const btTransform& chassis = body_.body->getWorldTransform();
    const btVector3 hardPoint = chassis * wi.m_chassisConnectionPointCS;
    const btVector3 down = chassis.getBasis() * wi.m_wheelDirectionCS;
    // The wheel's centre hangs below its mounting point by the current suspension length, along
    // the chassis's own down axis.
    s.worldPos = FromBt(hardPoint + down * wi.m_raycastInfo.m_suspensionLength);
    engine::Quat bodyRot = glm::normalize(FromBt(chassis.getRotation()));
    // Read from right to left: the wheel spins about its axle, then steers, then follows the body.
    // With spin and steering swapped, a steered wheel would wobble as it rolls.
    s.worldRot =
        bodyRot * glm::angleAxis(wi.m_steering, engine::kUp) * glm::angleAxis(s.spin, engine::kRight);
}

engine::Collider* VehicleProxy::GroundCollider(int index) {
    const btWheelInfo& wi = vehicle_->getWheelInfo(index);
    if (!wi.m_raycastInfo.m_isInContact) return nullptr;
    // One short ray along the suspension, only when asked.
    const btVector3 from = wi.m_raycastInfo.m_hardPointWS;
    // Reaches 0.05 past the contact point, so that rounding does not end the ray just short of the
    // surface.
    const btVector3 to = wi.m_raycastInfo.m_contactPointWS + wi.m_raycastInfo.m_wheelDirectionWS * 0.05f;
    btVehicleRaycaster::btVehicleRaycasterResult r;
    raycaster_->castRay(from, to, r);
    // Null if the ray no longer meets anything, for example when the ground has moved away since
    // the step.
    return raycaster_->lastCollider;
}

WheelActions::~WheelActions() {
    // Wheels may outlive this list and must not keep pointers to states that go away.
    for (auto* w : wheels_) w->state_ = nullptr;
}

// Adding a wheel twice keeps one entry, but the change is signalled each time.
void WheelActions::Add(WheelCollider& w, PhysicsWorld& pw) {
    if (std::find(wheels_.begin(), wheels_.end(), &w) == wheels_.end()) wheels_.push_back(&w);
    pw.ActionsChanged();
}

// Destroys the whole vehicle that used the wheel at once, while the wheel still exists, because
// the vehicle's destructor reads its wheels. The remaining wheels get a new vehicle in
// AttachActions.
void WheelActions::Remove(WheelCollider& w, PhysicsWorld& pw) {
    auto it = std::find(wheels_.begin(), wheels_.end(), &w);
    if (it == wheels_.end()) return;
    wheels_.erase(it);
    w.state_ = nullptr;
    for (BodyProxy* b : pw.liveBodies())
        if (auto* v = dynamic_cast<VehicleProxy*>(b->action.get())) {
            const auto& mine = v->wheels();
            if (std::find(mine.begin(), mine.end(), &w) != mine.end()) b->action.reset();
        }
    pw.ActionsChanged();
}

// Compares the wheels that now belong to each body with those its vehicle was built from. The
// groups follow the order of wheels_, so an unchanged set compares equal.
void WheelActions::AttachActions(PhysicsWorld& pw) {
    for (BodyProxy* b : pw.liveBodies()) {
        scratch_.clear();
        for (auto* w : wheels_) {
            engine::Rigidbody* rb = w->attachedRigidbody();
            if (rb && PhysicsWorld::ProxyOf(*rb) == b) scratch_.push_back(w);
        }
        auto* current = dynamic_cast<VehicleProxy*>(b->action.get());
        // An unchanged vehicle is kept, since a rebuild would reset its suspension and wheel spin.
        // A body with neither wheels nor a vehicle is skipped, which leaves an action of another
        // kind alone.
        if (current ? current->wheels() == scratch_ : scratch_.empty()) continue;
        // The old vehicle has to go before the new one is built. Its destructor gives gravity
        // back; otherwise the new constructor would find world gravity disabled and not take it
        // over.
        b->action.reset();
        if (!scratch_.empty() && b->body && !b->rb->isKinematic())
            b->action = std::make_unique<VehicleProxy>(pw, *b, scratch_);
    }
}

}  // namespace vehicle::detail
