// Collider and Rigidbody components: they tell the world's physics about their lifecycle and
// changes; the Bullet objects are built at the next sync.

#include "platform/physics/bullet_world.h"

namespace engine {

using physics_detail::PhysicsWorld;

namespace {
// Null when the component has no game object yet, or when the world's physics is not a
// PhysicsWorld. Each caller tests for that, so without Bullet the lifecycle reports are simply
// dropped.
PhysicsWorld* PhysicsOf(const Component& c) {
    return c.gameObject() ? PhysicsWorld::Of(c.world()) : nullptr;
}
}  // namespace

// --- Collider ------------------------------------------------------------------------------------

Collider::~Collider() {
    // The proxy holds a raw pointer back to this component, so it has to go before the component's
    // memory does.
    if (proxy_)
        if (auto* pw = PhysicsOf(*this)) pw->ForgetCollider(*this);
}

void Collider::OnEnable() {
    if (auto* pw = PhysicsOf(*this)) pw->AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* pw = PhysicsOf(*this)) pw->RemoveCollider(*this);
}

void Collider::MarkDirty() {
    if (auto* pw = PhysicsOf(*this)) pw->ColliderChanged(*this);
}

// An unchanged flag returns early and saves a rebuild. SetCenter and the size setters don't
// compare, so writing the same value there still reports a change.
void Collider::SetTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    MarkDirty();
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    MarkDirty();
}

// The search starts at the collider's own object and climbs to the root, so the nearest Rigidbody
// wins. It doesn't look at whether that body is enabled.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

// World-space bounds as Bullet last had them: nothing is synced here, so a pending move or resize
// doesn't show yet. Before a shape and its Bullet object exist, the result is a zero-size box at
// the object's position.
void Collider::GetBounds(Vec3& mn, Vec3& mx) const {
    mn = mx = gameObject()->position();
    if (!proxy_ || !proxy_->shape) return;
    btTransform t;
    // A body part has no collision object of its own. Its pose is the body's transform times that
    // of its child in the compound, and childIndex stays -1 until it has a place there.
    if (proxy_->role == physics_detail::ColliderRole::BodyPart && proxy_->body && proxy_->body->body &&
        proxy_->childIndex >= 0)
        t = proxy_->body->body->getWorldTransform() *
            proxy_->body->compound->getChildTransform(proxy_->childIndex);
    else if (proxy_->object3d)
        t = proxy_->object3d->getWorldTransform();
    else
        return;
    btVector3 a, b;
    proxy_->shape->getAabb(t, a, b);
    mn = physics_detail::FromBt(a);
    mx = physics_detail::FromBt(b);
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    Vec3 mn, mx;
    GetBounds(mn, mx);
    // Exact for spheres and axis-aligned boxes, the bounds' closest point otherwise.
    if (auto* s = dynamic_cast<const SphereCollider*>(this)) {
        // Centre and radius are recovered from the bounds. With x from -1 to 3 the centre is 1 and
        // the radius 2, so a point at x = 5 gives 1 + 4 * (2 / 4) = 3. A point inside is returned
        // as it is, which also keeps len = 0 out of the division.
        Vec3 c = (mn + mx) * 0.5f;
        float r = (mx.x - mn.x) * 0.5f;
        Vec3 d = p - c;
        float len = glm::length(d);
        (void)s;
        return len <= r ? p : c + d * (r / len);
    }
    return glm::clamp(p, mn, mx);
}

void BoxCollider::SetSize(const Vec3& s) {
    size_ = s;
    MarkDirty();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    MarkDirty();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    MarkDirty();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    MarkDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    MarkDirty();
}

// The collider shares ownership of the mesh, so it stays alive while set here. A null pointer is
// accepted and stored like any other value.
void MeshCollider::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    MarkDirty();
}

// --- Rigidbody -----------------------------------------------------------------------------------

namespace {
// The gate for direct access to Bullet: the body must be registered, built and in the world.
// Otherwise velocities read as zero and forces or velocity changes are dropped, not queued. The
// proxy keeps ownership of the returned body.
btRigidBody* LiveBody(physics_detail::BodyProxy* p) {
    return p && p->registered && p->body && p->inWorld ? p->body.get() : nullptr;
}
// Bullet divides forces and impulses by mass, so the two modes that should ignore mass multiply by
// it first. A VelocityChange of 3 on a 4 kg body becomes an impulse of 12, which Bullet turns back
// into 3. The impulse flag tells the caller which Bullet call to use.
btVector3 Scaled(const Vec3& v, ForceMode mode, float mass, float dt, bool& impulse) {
    switch (mode) {
        case ForceMode::Force:
            impulse = false;
            return physics_detail::ToBt(v);
        case ForceMode::Acceleration:
            impulse = false;
            return physics_detail::ToBt(v * mass);
        case ForceMode::Impulse:
            impulse = true;
            return physics_detail::ToBt(v);
        case ForceMode::VelocityChange:
            impulse = true;
            return physics_detail::ToBt(v * mass);
    }
    (void)dt;
    impulse = false;
    return btVector3(0, 0, 0);
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (proxy_)
        if (auto* pw = PhysicsOf(*this)) pw->ForgetBody(*this);
}

void Rigidbody::OnEnable() {
    if (auto* pw = PhysicsOf(*this)) pw->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* pw = PhysicsOf(*this)) pw->RemoveBody(*this);
}

void Rigidbody::MarkDirty() {
    if (auto* pw = PhysicsOf(*this)) pw->BodyChanged(*this);
}

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    // A built, dynamic body gets its new mass in place and keeps its motion. The inertia must be
    // recomputed from the compound with it, and the world-space tensor refreshed after that. In
    // the other cases the change waits for a rebuild.
    if (auto* b = LiveBody(proxy_); b && !kinematic_ && !proxy_->dirty) {
        btVector3 inertia(0, 0, 0);
        proxy_->compound->calculateLocalInertia(kg, inertia);
        b->setMassProps(kg, inertia);
        b->updateInertiaTensor();
        return;
    }
    MarkDirty();
}

void Rigidbody::SetKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    MarkDirty();
}

void Rigidbody::SetUseGravity(bool g) {
    if (g == useGravity_) return;
    useGravity_ = g;
    MarkDirty();
}

void Rigidbody::SetConstraints(std::uint32_t c) {
    constraints_ = c;
    MarkDirty();
}

Vec3 Rigidbody::centerOfMass() const {
    // The proxy's centre includes the object's scale, so dividing gives the unscaled local value:
    // 2 at scale 4 reads as 0.5. While a rebuild is pending the stored value is returned, which
    // ResetCenterOfMass leaves as it was.
    if (proxy_ && !proxy_->dirty) return proxy_->com / gameObject()->lossyScale();
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    autoCenterOfMass_ = false;
    centerOfMass_ = local;
    MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
    autoCenterOfMass_ = true;
    MarkDirty();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (auto* b = LiveBody(proxy_)) return physics_detail::FromBt(b->getCenterOfMassPosition());
    return gameObject()->TransformPoint(centerOfMass());
}

Vec3 Rigidbody::velocity() const {
    if (auto* b = LiveBody(proxy_)) return physics_detail::FromBt(b->getLinearVelocity());
    return Vec3(0.0f);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (auto* b = LiveBody(proxy_)) {
        b->setLinearVelocity(physics_detail::ToBt(v));
        // Setting a velocity doesn't wake a body in Bullet, and a sleeping one isn't moved, so it
        // is activated explicitly.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (auto* b = LiveBody(proxy_)) return physics_detail::FromBt(b->getAngularVelocity());
    return Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (auto* b = LiveBody(proxy_)) {
        b->setAngularVelocity(physics_detail::ToBt(w));
        b->activate(true);
    }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes and
    // adds spin to linear velocity. Spin (0, 2, 0) at offset (3, 0, 0) contributes (0, 0, -6).
    if (auto* b = LiveBody(proxy_))
        return physics_detail::FromBt(
            b->getVelocityInLocalPoint(physics_detail::ToBt(p) - b->getCenterOfMassPosition()));
    return Vec3(0.0f);
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    auto* b = LiveBody(proxy_);
    if (!b || kinematic_) return;
    bool impulse = false;
    btVector3 v = Scaled(f, mode, mass_, 0, impulse);
    // An impulse changes the velocity at once, while a force is accumulated and takes effect when
    // the world steps.
    if (impulse)
        b->applyCentralImpulse(v);
    else
        b->applyCentralForce(v);
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    auto* b = LiveBody(proxy_);
    if (!b || kinematic_) return;
    bool impulse = false;
    btVector3 v = Scaled(f, mode, mass_, 0, impulse);
    // Bullet wants the lever arm from the centre of mass, in world axes. A push off that centre
    // therefore also turns the body.
    btVector3 rel = physics_detail::ToBt(worldPoint) - b->getCenterOfMassPosition();
    if (impulse)
        b->applyImpulse(v, rel);
    else
        b->applyForce(v, rel);
    b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    auto* b = LiveBody(proxy_);
    if (!b || kinematic_) return;
    bool impulse = false;
    btVector3 v = Scaled(t, ForceMode::Force, 1, 0, impulse);
    // Angular modes that ignore mass need the inertia tensor instead: torque is inertia times
    // angular acceleration. With an inertia of 0.5 about an axis, 4 rad/s² needs a torque of 2.
    // The Scaled call above only converts the vector type.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        v = b->getInvInertiaTensorWorld().inverse() * v;
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        b->applyTorqueImpulse(v);
    else
        b->applyTorque(v);
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localF, ForceMode mode) {
    AddForce(gameObject()->TransformDirection(localF), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!proxy_) return;
    // Only a target is recorded here. The first of MovePosition and MoveRotation fills the other
    // half from the current pose, and a later call replaces just its own half, so both can be
    // called in either order.
    if (!proxy_->hasMoveTarget) proxy_->moveRot = gameObject()->rotation();
    proxy_->hasMoveTarget = true;
    proxy_->movePos = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!proxy_) return;
    if (!proxy_->hasMoveTarget) proxy_->movePos = gameObject()->position();
    proxy_->hasMoveTarget = true;
    proxy_->moveRot = q;
}

bool Rigidbody::IsSleeping() const {
    auto* b = LiveBody(proxy_);
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (auto* b = LiveBody(proxy_)) b->activate(true);
}

void Rigidbody::Sleep() {
    if (auto* b = LiveBody(proxy_); b && !neverSleep) {
        // Velocities are cleared first so that the body doesn't resume its old motion when
        // something wakes it.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

// --- Hits ----------------------------------------------------------------------------------------

bool RaycastHit::isTrigger() const {
    return collider && collider->isTrigger();
}

GameObject* RaycastHit::root() const {
    return gameObject ? gameObject->root() : nullptr;
}

}  // namespace engine
