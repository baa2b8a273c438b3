// Ray casts, sphere casts and sphere overlaps against layer masks, and the physics settings.

#include <algorithm>

#include "platform/physics/bullet_world.h"

namespace engine {

using physics_detail::ColliderProxy;
using physics_detail::FromBt;
using physics_detail::HandleKind;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

namespace {

// What a query accepts: the collider's layer in the mask, and triggers only when asked for.
struct QueryFilter {
    std::uint32_t mask;
    bool hitTriggers;
    const GameObject* ignoreRoot = nullptr;
    // The coarse test, made before Bullet looks at shapes. The user index decides which type the
    // user pointer is cast to, so objects with any other index are refused. Passing a body doesn't
    // mean a hit: its compound can mix layers and triggers, so Accept must still judge the child
    // that was struck.
    bool ObjectMayHit(const btCollisionObject* o) const {
        switch (static_cast<HandleKind>(o->getUserIndex())) {
            case HandleKind::Collider:
                return Accept(static_cast<ColliderProxy*>(o->getUserPointer()));
            case HandleKind::Body:  // layers and triggers are decided per child
                return !ignoreRoot ||
                       static_cast<physics_detail::BodyProxy*>(o->getUserPointer())->object->root() !=
                           ignoreRoot;
            default:
                return false;
        }
    }
    // The final test for a single collider. Null covers objects that map to no collider, and
    // unregistered ones are refused even if a Bullet object still refers to them. Bit n of the
    // mask admits layer n, so a mask of 5 admits layers 0 and 2.
    bool Accept(const ColliderProxy* c) const {
        if (!c || !c->registered) return false;
        if (!((mask >> (c->object->layer & 31)) & 1u)) return false;
        if (!hitTriggers && c->collider->isTrigger()) return false;
        return !ignoreRoot || c->object->root() != ignoreRoot;
    }
};

// UseGlobal follows the world's queriesHitTriggers flag, and Collide overrides it. The ignored
// object is widened to its root, so everything in the same hierarchy is skipped, including its
// parents and siblings.
QueryFilter MakeFilter(PhysicsWorld& pw, std::uint32_t mask, QueryTriggerInteraction q,
                       const GameObject* ignore = nullptr) {
    bool trig = q == QueryTriggerInteraction::Collide ||
                (q == QueryTriggerInteraction::UseGlobal && pw.queriesHitTriggers);
    GameObject* root = ignore ? const_cast<GameObject*>(ignore)->root() : nullptr;
    return {mask, trig, root};
}

// For a compound, Bullet puts the child index in m_triangleIndex during ray and sweep tests. For a
// triangle mesh the same field holds a triangle number. -1 means no part was reported.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

void FillHit(RaycastHit& hit, ColliderProxy* c, const btVector3& point, const btVector3& normal,
             float distance) {
    hit.collider = c->collider;
    hit.gameObject = c->object;
    hit.rigidbody = c->body ? c->body->rb : nullptr;
    hit.point = FromBt(point);
    btVector3 n = normal;
    // A zero normal is passed on as zero, since normalising it would divide by zero.
    if (n.length2() > 0) n.normalize();
    hit.normal = FromBt(n);
    hit.distance = distance;
}

// Keeps the nearest accepted hit. Bullet clips the rest of the ray to the fraction that
// addSingleResult returns, so a refused collider returns the unchanged fraction and the ray goes
// on to what lies behind it. hitCollider is set together with the base class's hit data, so the
// two describe the same hit.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!filter.Accept(c)) return m_closestHitFraction;
        hitCollider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    ColliderProxy* hitCollider = nullptr;
};

// Collects hits along the whole ray. m_closestHitFraction is never lowered, so Bullet doesn't clip
// the ray at the first hit. The results go straight into the caller's vector, which must outlive
// the callback.
struct AllRay : btCollisionWorld::RayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, QueryFilter f, std::vector<RaycastHit>& o, float len)
        : from_(from), to_(to), filter(f), out(o), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!filter.Accept(c)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The hit fraction runs from 0 at the start to 1 at the end. On a ray 40 long, 0.25 is a
        // distance of 10.
        btVector3 p = from_.lerp(to_, r.m_hitFraction);
        float d = r.m_hitFraction * length;
        // One hit per collider: the nearest.
        for (auto& h : out)
            if (h.collider == c->collider) {
                // One collider can report several times, for instance once per mesh triangle
                // crossed. A nearer report overwrites the whole entry, so point, normal and
                // distance stay consistent.
                if (d < h.distance) FillHit(h, c, p, n, d);
                return m_closestHitFraction;
            }
        RaycastHit h;
        FillHit(h, c, p, n, d);
        out.push_back(h);
        return m_closestHitFraction;
    }
    btVector3 from_, to_;
    QueryFilter filter;
    std::vector<RaycastHit>& out;
    float length;
};

// The sweep counterpart of ClosestRay: returning the unchanged fraction for a refused collider
// lets the sphere pass through it.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderProxy* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!filter.Accept(c)) return m_closestHitFraction;
        hitCollider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    ColliderProxy* hitCollider = nullptr;
};

// Gathers what the probe touches. The probe pointer must be set before the contact test, because
// Bullet may pass the probe as either side. The list may be null when only the yes or no in any is
// wanted.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(QueryFilter f, std::vector<Collider*>* o) : filter(f), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are close but still apart, with a positive distance.
        // Exact touching, at 0, counts as an overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe sphere is one side; the other is what it touches.
        bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeIsA ? b : a;
        int index = probeIsA ? indexB : indexA;
        // Compound children report their index through the wrapper chain.
        if (other->m_parent && other->m_parent->getCollisionObject() == other->getCollisionObject())
            index = other->m_index;
        ColliderProxy* c = PhysicsWorld::ColliderOf(other->getCollisionObject(), index);
        if (!filter.Accept(c)) return 0;
        any = true;
        // A collider can touch the probe at several points but is listed once.
        if (out && std::find(out->begin(), out->end(), c->collider) == out->end())
            out->push_back(c->collider);
        return 0;
    }
    QueryFilter filter;
    std::vector<Collider*>* out;
    const btCollisionObject* probe = nullptr;
    bool any = false;
};

// Queries see colliders and bodies added, changed or removed since the last step, but not objects
// that have merely moved. Those keep their old pose in Bullet until the next step or a call to
// Physics::SyncTransforms.
PhysicsWorld* Ready(World& w) {
    PhysicsWorld* pw = PhysicsWorld::Of(w);
    if (pw) pw->SyncStructure();
    return pw;
}

}  // namespace

// The direction may have any length but zero. Direction (0, 0, 5) with maxDistance 10 ends 10
// units along z, and a hit at fraction 0.3 is reported at distance 3. When the result is false,
// hit is left untouched.
bool Physics::Raycast(World& w, const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction q, const GameObject* ignore) {
    PhysicsWorld* pw = Ready(w);
    float len = glm::length(direction);
    if (!pw || len <= 0 || maxDistance <= 0) return false;
    // The cap keeps the end point finite when the caller passes an infinite distance.
    maxDistance = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * maxDistance);
    ClosestRay cb(from, to, MakeFilter(*pw, layerMask, q, ignore));
    pw->bt().rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    FillHit(hit, cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * maxDistance);
    return true;
}

bool Physics::Raycast(World& w, const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(w, origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Linecast(World& w, const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggerInteraction q) {
    // The segment's own length is the limit, so nothing beyond the end point counts. Equal end
    // points give a length of 0 and therefore no hit.
    return Raycast(w, from, to - from, hit, glm::length(to - from), layerMask, q);
}

int Physics::RaycastAll(World& w, const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                        float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction q,
                        const GameObject* ignore) {
    // Cleared before the checks, so that old results don't survive a query that is turned away.
    out.clear();
    PhysicsWorld* pw = Ready(w);
    float len = glm::length(direction);
    if (!pw || len <= 0 || maxDistance <= 0) return 0;
    maxDistance = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * maxDistance);
    AllRay cb(from, to, MakeFilter(*pw, layerMask, q, ignore), out, maxDistance);
    pw->bt().rayTest(from, to, cb);
    // Bullet reports hits in no useful order along the ray. Hits at equal distances have no
    // guaranteed order among themselves.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

bool Physics::SphereCast(World& w, const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction q,
                         const GameObject* ignore) {
    PhysicsWorld* pw = Ready(w);
    float len = glm::length(direction);
    if (!pw || len <= 0 || maxDistance <= 0 || radius <= 0) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * maxDistance);
    btSphereShape sphere(radius);
    ClosestSweep cb(from, to, MakeFilter(*pw, layerMask, q, ignore));
    // Both ends have the same rotation, so the sweep is a pure translation.
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    pw->bt().convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    // The distance is how far the sphere's centre travels, not how far away the contact point is.
    // A sphere of radius 1 facing a wall 10 units ahead stops at about 9, while hit.point lies on
    // the wall.
    FillHit(hit, cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * maxDistance);
    return true;
}

int Physics::OverlapSphere(World& w, const Vec3& center, float radius, std::vector<Collider*>& out,
                           std::uint32_t layerMask, QueryTriggerInteraction q) {
    out.clear();
    PhysicsWorld* pw = Ready(w);
    if (!pw || radius <= 0) return 0;
    btSphereShape sphere(radius);
    // The probe and its shape live on the stack and are never added to the world, so nothing has
    // to be removed afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps cb(MakeFilter(*pw, layerMask, q), &out);
    cb.probe = &probe;
    pw->bt().contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

bool Physics::CheckSphere(World& w, const Vec3& center, float radius, std::uint32_t layerMask,
                          QueryTriggerInteraction q) {
    PhysicsWorld* pw = Ready(w);
    if (!pw || radius <= 0) return false;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    // The same test as OverlapSphere, but with no list to fill.
    Overlaps cb(MakeFilter(*pw, layerMask, q), nullptr);
    cb.probe = &probe;
    pw->bt().contactTest(&probe, cb);
    return cb.any;
}

Vec3 Physics::Gravity(World& w) {
    PhysicsWorld* pw = PhysicsWorld::Of(w);
    // Without a PhysicsWorld the settings read as defaults: this gravity, triggers hit by queries,
    // and no layer pair ignored.
    return pw ? FromBt(pw->bt().getGravity()) : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(World& w, const Vec3& g) {
    if (PhysicsWorld* pw = PhysicsWorld::Of(w)) pw->bt().setGravity(ToBt(g));
}

bool Physics::QueriesHitTriggers(World& w) {
    PhysicsWorld* pw = PhysicsWorld::Of(w);
    return pw ? pw->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(World& w, bool hit) {
    if (PhysicsWorld* pw = PhysicsWorld::Of(w)) pw->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(World& w, int a, int b, bool ignore) {
    PhysicsWorld* pw = PhysicsWorld::Of(w);
    // Range is checked here because layerMatrix wraps its index: layer 32 would change the row of
    // layer 0, and a shift by 32 is undefined.
    if (!pw || a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric, so the order of the two layers
        // doesn't matter. Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
        pw->layerMatrix(a) &= ~(1u << b);
        pw->layerMatrix(b) &= ~(1u << a);
    } else {
        pw->layerMatrix(a) |= 1u << b;
        pw->layerMatrix(b) |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(World& w, int a, int b) {
    PhysicsWorld* pw = PhysicsWorld::Of(w);
    // Layers outside 0 to 31 wrap here instead of being refused, so 33 reads as 1.
    return pw && !pw->LayersCollide(a, b);
}

std::uint32_t Physics::CollisionMaskOf(World& w, int layer) {
    PhysicsWorld* pw = PhysicsWorld::Of(w);
    // A row of the matrix has the same form as a query's layer mask, so the result can be passed
    // to a cast to hit just what that layer collides with.
    return pw ? pw->layerMatrix(layer) : kAllLayers;
}

void Physics::SyncTransforms(World& w) {
    // Needed when objects were moved and a query must see their new poses before the next step.
    if (PhysicsWorld* pw = PhysicsWorld::Of(w)) pw->SyncTransforms();
}

}  // namespace engine
