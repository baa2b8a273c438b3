/*
 * Mirrors colliders and rigid bodies of game objects in a Bullet world and turns contacts into
 * trigger and collision callbacks. Adding or changing a component mostly marks its proxy dirty;
 * SyncStructure later builds standalone colliders, then bodies with their parts, then actions.
 * Step syncs object poses into Bullet, advances it once, writes body poses back, compares the
 * touching pairs with those of the step before and dispatches the differences. colliders_ and
 * bodies_ own the proxies, while the other lists hold bare pointers that must be removed before a
 * proxy is freed.
 */
#include "platform/physics/bullet_world.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace engine {

std::unique_ptr<PhysicsHooks> MakePhysics(World& w) {
    return std::make_unique<physics_detail::PhysicsWorld>(w);
}

namespace physics_detail {
namespace {

bool IsTriggerRole(ColliderRole r) {
    return r == ColliderRole::StaticTrigger || r == ColliderRole::BodyTrigger;
}

btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// One side of a broadphase pair, as the pair filter sees it.
struct Side {
    int layer = 0;
    bool trigger = false;
    BodyProxy* body = nullptr;  // the body it belongs to (its own compound or a riding trigger)
    bool dynamic = false;       // a dynamic body's compound
    bool known = false;
};

// Reads back the user index and pointer that BuildCollider and BuildBody stamp on their objects.
// Both must be set before an object is added to the world, because adding it can already make
// Bullet ask the filter about it.
Side Classify(const btCollisionObject* o) {
    Side s;
    switch (static_cast<HandleKind>(o->getUserIndex())) {
        case HandleKind::Collider: {
            auto* c = static_cast<ColliderProxy*>(o->getUserPointer());
            s.known = true;
            s.layer = c->object->layer;
            s.trigger = IsTriggerRole(c->role);
            s.body = c->role == ColliderRole::BodyTrigger ? c->body : nullptr;
            break;
        }
        case HandleKind::Body: {
            auto* b = static_cast<BodyProxy*>(o->getUserPointer());
            s.known = true;
            s.layer = b->object->layer;
            s.body = b;
            s.dynamic = !b->rb->isKinematic();
            if (b->childParts.empty()) s.known = false;  // a shapeless body touches nothing
            break;
        }
        default:
            break;
    }
    return s;
}

// Wakes the dynamic bodies around a collider that appeared or moved.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (static_cast<HandleKind>(o->getUserIndex()) == HandleKind::Body && !o->isStaticOrKinematicObject())
            o->activate(true);
        return true;
    }
};

}  // namespace

// Decides which broadphase pairs Bullet looks at: contacts need a dynamic body; trigger pairs need a
// trigger on one side and a body on one side; the layer matrix rules both.
struct OverlapFilter : btOverlapFilterCallback {
    explicit OverlapFilter(PhysicsWorld* w) : world(w) {}
    // A static trigger against a static collider has no body on either side and is refused;
    // against a kinematic body it passes, since a body of either type is enough for a trigger. A
    // kinematic body against a plain static collider is refused because neither is dynamic. A
    // trigger riding on a body does not pair with that same body.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Side a = Classify(o0), b = Classify(o1);
        if (!a.known || !b.known) return false;
        if (a.body && a.body == b.body) return false;
        if (!world->LayersCollide(a.layer, b.layer)) return false;
        if (a.trigger || b.trigger) return a.body || b.body;
        return a.dynamic || b.dynamic;
    }
    PhysicsWorld* world;
};

PhysicsWorld::PhysicsWorld(World& w) : world_(w) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // With this off Bullet refreshes the bounds of active objects only, so code that moves a
    // sleeping or static object must call updateSingleAabb itself, as SyncColliderPose and
    // SyncBody do.
    dynamics_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<OverlapFilter>(this);
    // Once a callback is installed the pair cache asks it instead of comparing groups and masks,
    // so the DefaultFilter and AllFilter values given when objects are added do not decide which
    // pairs form.
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    layerMatrix_.fill(0xffffffffu);
}

// The components hold bare pointers into bodies_ and colliders_, so these are cleared before the
// proxies are freed. A body's action goes before the body leaves the world, an order RemoveBody
// and BuildBody keep too.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        b->action.reset();
        RemoveBodyFromWorld(*b);
        if (b->rb) b->rb->proxy_ = nullptr;
    }
    for (auto& c : colliders_) {
        RemoveFromWorld(*c);
        if (c->collider) c->collider->proxy_ = nullptr;
    }
}

// For a body the child index picks the part from childParts, which BuildBody fills in step with
// the compound's children. With three parts, index 1 gives the second and -1 gives null; with a
// single part any index leads to that part.
ColliderProxy* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    switch (static_cast<HandleKind>(o->getUserIndex())) {
        case HandleKind::Collider:
            return static_cast<ColliderProxy*>(o->getUserPointer());
        case HandleKind::Body: {
            auto* b = static_cast<BodyProxy*>(o->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(b->childParts.size()))
                return b->childParts[childIndex];
            return b->childParts.size() == 1 ? b->childParts[0] : nullptr;
        }
        default:
            return nullptr;
    }
}

BodyProxy* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    switch (static_cast<HandleKind>(o->getUserIndex())) {
        case HandleKind::Collider:
            return static_cast<ColliderProxy*>(o->getUserPointer())->body;
        case HandleKind::Body:
            return static_cast<BodyProxy*>(o->getUserPointer());
        default:
            return nullptr;
    }
}

// --- Registration --------------------------------------------------------------------------------

BodyProxy* PhysicsWorld::OwnerBody(Collider& c) const {
    // The nearest Rigidbody upwards decides, starting at the collider's own object. If that one is
    // not registered the answer is null and bodies further up are not tried.
    for (GameObject* o = c.gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>())
            return rb->proxy_ && rb->proxy_->registered ? rb->proxy_ : nullptr;
    return nullptr;
}

void PhysicsWorld::ListRemove(std::vector<ColliderProxy*>& list, ColliderProxy* p) {
    auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end()) list.erase(it);
}

// Chooses a role from the owner body and the trigger flag and files the proxy in the lists for
// that role. RemoveCollider undoes this by reading p.role, so a registered collider must be taken
// out before its role changes.
void PhysicsWorld::SetRole(ColliderProxy& p) {
    BodyProxy* body = OwnerBody(*p.collider);
    bool trig = p.collider->isTrigger();
    if (body && dynamic_cast<MeshCollider*>(p.collider) && !trig) {
        log::Warn("MeshCollider on a rigid body is ignored ({})", p.object->name);
        body = nullptr;
    }
    p.body = body;
    if (body)
        p.role = trig ? ColliderRole::BodyTrigger : ColliderRole::BodyPart;
    else
        p.role = trig ? ColliderRole::StaticTrigger : ColliderRole::Static;
    switch (p.role) {
        case ColliderRole::Static:
        case ColliderRole::StaticTrigger:
            p.listIndex = statics_.size();
            statics_.push_back(&p);
            // Static colliders are not polled; this watch is what puts a moved object among those
            // TakeMoved hands to SyncTransforms.
            p.object->WatchPose(GameObject::kPhysicsWatcher);
            break;
        case ColliderRole::BodyTrigger:
            body->triggers.push_back(&p);
            bodyTriggers_.push_back(&p);
            break;
        case ColliderRole::BodyPart: {
            // Parts are kept by serial, so the compound's child order follows creation and not the
            // order of enabling. With serials 4 and 9 present, 6 goes between them.
            auto pos =
                std::lower_bound(body->parts.begin(), body->parts.end(), &p,
                                 [](ColliderProxy* x, ColliderProxy* y) { return x->serial < y->serial; });
            body->parts.insert(pos, &p);
            if (!body->dirty) {
                body->dirty = true;
                dirtyBodies_.push_back(body);
            }
            break;
        }
    }
}

// Creates the proxy on first use; RemoveCollider keeps it, so serial and shape survive a switch
// off and on. Nothing reaches Bullet here: the proxy is queued and SyncStructure builds it.
void PhysicsWorld::AddCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) {
        auto owned = std::make_unique<ColliderProxy>();
        p = owned.get();
        p->collider = &c;
        p->object = c.gameObject();
        p->serial = nextSerial_++;
        p->ownedIndex = colliders_.size();
        colliders_.push_back(std::move(owned));
        c.proxy_ = p;
    }
    if (p->registered) return;
    p->registered = true;
    SetRole(*p);
    p->dirty = true;
    dirtyColliders_.push_back(p);
}

// A collider with its own Bullet object leaves the world at once, while a body part leaves the
// compound when the body is rebuilt. Its pairs are dropped without a TriggerExit, and if it is
// added again while touching something it gets a new enter event.
void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || !p->registered) return;
    p->registered = false;
    DropPairsOf(p);
    RemoveFromWorld(*p);
    switch (p->role) {
        case ColliderRole::Static:
        case ColliderRole::StaticTrigger: {
            // Swap-remove by slot: a city unloads thousands of these at once.
            ColliderProxy* last = statics_.back();
            // With slots A, B, C, D and B removed, D moves to slot 1, learns its new index, and
            // the end is popped. If the removed entry is itself the last, the copy changes nothing
            // and the pop removes it.
            statics_[p->listIndex] = last;
            last->listIndex = p->listIndex;
            statics_.pop_back();
            break;
        }
        case ColliderRole::BodyTrigger:
            ListRemove(p->body->triggers, p);
            ListRemove(bodyTriggers_, p);
            break;
        case ColliderRole::BodyPart:
            ListRemove(p->body->parts, p);
            // A body on its way out (RemoveBody) is not rebuilt: it may be freed before the next sync.
            if (p->body->registered && !p->body->dirty) {
                p->body->dirty = true;
                dirtyBodies_.push_back(p->body);
            }
            break;
    }
    p->body = nullptr;
    ListRemove(dirtyColliders_, p);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    p->shapeDirty = true;  // rebuilt from the new values at the next sync
    if (!p->registered) return;
    // The role may change too (trigger flag): take it out and put it back.
    RemoveCollider(c);
    AddCollider(c);
}

// The proxy must be marked registered before the children are walked, since OwnerBody ignores an
// unregistered body. Colliders whose nearest body is now this one are removed and added again so
// that SetRole can choose anew.
void PhysicsWorld::AddBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) {
        auto owned = std::make_unique<BodyProxy>();
        b = owned.get();
        b->rb = &rb;
        b->object = rb.gameObject();
        b->serial = nextSerial_++;
        bodies_.push_back(std::move(owned));
        rb.proxy_ = b;
    }
    if (b->registered) return;
    b->registered = true;
    liveBodies_.push_back(b);
    if (!b->dirty) b->dirty = true;
    dirtyBodies_.push_back(b);
    // Colliders already enabled below it now ride on it.
    for (Collider* c : b->object->GetComponentsInChildren<Collider>())
        if (c->proxy_ && c->proxy_->registered && OwnerBody(*c) == b && c->proxy_->body != b) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
    actionsDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b || !b->registered) return;
    // Cleared first because the loop below depends on it: RemoveCollider then does not queue this
    // body for a rebuild, and OwnerBody does not return it, so riders added again become static.
    b->registered = false;
    b->action.reset();
    RemoveBodyFromWorld(*b);
    liveBodies_.erase(std::find(liveBodies_.begin(), liveBodies_.end(), b));
    // Its colliders fall back to static ones (unless they are going too).
    riders_.assign(b->parts.begin(), b->parts.end());
    // The riders are copied because RemoveCollider erases from parts and triggers while the loop
    // runs.
    riders_.insert(riders_.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderProxy* p : riders_) {
        Collider& c = *p->collider;
        RemoveCollider(c);
        if (!c.gameObject()->destroyed()) AddCollider(c);  // else it goes with the body
    }
    // Only now off the dirty list (removing a part does not queue an unregistered body, but a body
    // left on the list after it is gone would be rebuilt from freed memory at the next sync).
    auto dit = std::find(dirtyBodies_.begin(), dirtyBodies_.end(), b);
    if (dit != dirtyBodies_.end()) dirtyBodies_.erase(dit);
    b->dirty = false;
    actionsDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b || !b->registered || b->dirty) return;
    b->dirty = true;
    dirtyBodies_.push_back(b);
}

// Removal comes first because the role lists, the dirty list, the pairs and the pending events
// hold bare pointers to the proxy, which is freed at the end.
void PhysicsWorld::ForgetCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    RemoveCollider(c);
    RemoveFromWorld(*p);
    c.proxy_ = nullptr;
    std::size_t slot = p->ownedIndex;
    if (slot != colliders_.size() - 1) {
        std::swap(colliders_[slot], colliders_.back());
        colliders_[slot]->ownedIndex = slot;
    }
    colliders_.pop_back();  // frees the proxy
}

// Colliders go before bodies: RemoveBody would otherwise find this object's own colliders among
// its riders and, if the object is not yet marked destroyed, add them again as static ones.
void PhysicsWorld::OnDestroying(GameObject& o) {
    for (const auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) ForgetCollider(*c);
    for (const auto& comp : o.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) ForgetBody(*rb);
}

void PhysicsWorld::ForgetBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    RemoveBody(rb);
    rb.proxy_ = nullptr;
    for (auto it = bodies_.begin(); it != bodies_.end(); ++it)
        if (it->get() == b) {
            bodies_.erase(it);
            break;
        }
}

// --- Building ------------------------------------------------------------------------------------

namespace {

// Bullet's ray test against a box loses precision with the box's size: on a box a few hundred
// metres long it meets the top centimetres off, and a wheel's short ray then finds no ground. A
// large static box is therefore built from tiles of at most this size.
constexpr float kMaxBoxTile = 100.0f;

// Splits the box evenly along each axis; p.tiles owns the tiles because the compound holds bare
// pointers to its children. A box of 500 x 1 x 100 gives 5, 1 and 1 tiles. A contact on any tile
// leads to the same collider, as ColliderOf ignores the child index for this handle kind.
std::unique_ptr<btCollisionShape> TiledBox(ColliderProxy& p, const Vec3& half) {
    glm::ivec3 n;
    for (int a = 0; a < 3; ++a) n[a] = std::max(1, static_cast<int>(std::ceil(2 * half[a] / kMaxBoxTile)));
    const Vec3 tileHalf = half / Vec3(n);
    auto compound = std::make_unique<btCompoundShape>(true, n.x * n.y * n.z);
    p.tiles.clear();
    for (int x = 0; x < n.x; ++x)
        for (int y = 0; y < n.y; ++y)
            for (int z = 0; z < n.z; ++z) {
                // Centre of a tile in box space. With half length 250 and tile half length 50, x =
                // 0 gives -250 + 50 * 1 = -200 and x = 4 gives -250 + 50 * 9 = 200.
                const Vec3 at = -half + tileHalf * (2.0f * Vec3(x, y, z) + 1.0f);
                p.tiles.push_back(std::make_unique<btBoxShape>(ToBt(tileHalf)));
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(at)),
                                        p.tiles.back().get());
            }
    return compound;
}

// Bakes the scale into the shape and returns null for a mesh without a triangle or an unknown
// collider type; callers then leave the collider out of Bullet. Primitives use the absolute scale,
// while mesh vertices keep its sign so that a mirrored object stays mirrored.
std::unique_ptr<btCollisionShape> MakeShape(ColliderProxy& p, const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    if (auto* box = dynamic_cast<BoxCollider*>(p.collider)) {
        Vec3 h = glm::max(glm::abs(box->size()) * s * 0.5f, Vec3(1e-3f));
        const bool large = 2 * std::max({h.x, h.y, h.z}) > kMaxBoxTile;
        if (large && p.role == ColliderRole::Static) return TiledBox(p, h);
        return std::make_unique<btBoxShape>(ToBt(h));
    }
    if (auto* sph = dynamic_cast<SphereCollider*>(p.collider)) {
        float r = std::max(sph->radius() * std::max({s.x, s.y, s.z}), 1e-3f);
        return std::make_unique<btSphereShape>(r);
    }
    if (auto* cap = dynamic_cast<CapsuleCollider*>(p.collider)) {
        int d = std::clamp(cap->direction(), 0, 2);
        float axisScale = s[d];
        float radScale = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        float r = std::max(cap->radius() * radScale, 1e-3f);
        // The collider's height counts the round ends, but Bullet wants the straight part alone:
        // height 2 and radius 0.5 give 1. When the height is less than the diameter this becomes 0
        // and the shape is a sphere.
        float cyl = std::max(cap->height() * axisScale - 2 * r, 0.0f);
        if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
    }
    if (auto* mc = dynamic_cast<MeshCollider*>(p.collider)) {
        const auto& mesh = mc->mesh();
        if (!mesh || mesh->indices.size() < 3 || mesh->positions.empty()) return nullptr;
        p.meshVertices.clear();
        p.meshVertices.reserve(mesh->positions.size());
        for (const Vec3& v : mesh->positions) p.meshVertices.push_back(ToBt(v * scale));
        p.meshIndices.assign(mesh->indices.begin(), mesh->indices.end() - mesh->indices.size() % 3);
        btIndexedMesh im;
        im.m_numTriangles = static_cast<int>(p.meshIndices.size() / 3);
        im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(p.meshIndices.data());
        im.m_triangleIndexStride = 3 * sizeof(int);
        im.m_numVertices = static_cast<int>(p.meshVertices.size());
        im.m_vertexBase = reinterpret_cast<const unsigned char*>(p.meshVertices.data());
        im.m_vertexStride = sizeof(btVector3);
        im.m_indexType = PHY_INTEGER;
        im.m_vertexType = PHY_FLOAT;
        // The vertex and index arrays live in the proxy because this object only points at them;
        // they must stay in place while the shape is in use.
        p.meshData = std::make_unique<btTriangleIndexVertexArray>();
        p.meshData->addIndexedMesh(im, PHY_INTEGER);
        return std::make_unique<btBvhTriangleMeshShape>(p.meshData.get(), true);
    }
    return nullptr;
}

}  // namespace

// Uses builtScale, so the shape has to be built first. With centre (0, 1, 0) and scale 2 the shape
// sits 2 units from the object along the object's own y axis.
btTransform PhysicsWorld::ColliderWorldTransform(const ColliderProxy& p) const {
    Vec3 pos = p.object->position();
    Quat rot = p.object->rotation();
    return Pose(pos + rot * (p.collider->center() * p.builtScale), rot);
}

void PhysicsWorld::BuildCollider(ColliderProxy& p) {
    // Out of Bullet before its shape may be replaced.
    if (p.role != ColliderRole::BodyPart) RemoveFromWorld(p);
    p.dirty = false;
    Vec3 scale = p.object->lossyScale();
    const bool tiledAsPart = !p.tiles.empty() && p.role != ColliderRole::Static;
    if (p.shapeDirty || !p.shape || scale != p.builtScale || tiledAsPart) {
        p.shape = MakeShape(p, scale);
        p.builtScale = scale;
        p.shapeDirty = false;
    }
    if (p.role == ColliderRole::BodyPart) return;  // goes into the body's compound
    // The collider stays registered with inWorld false, which the sync loops check before they
    // touch object3d.
    if (!p.shape) return;
    if (!p.object3d) p.object3d = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *p.object3d;
    o.setCollisionShape(p.shape.get());
    o.setUserIndex(static_cast<int>(HandleKind::Collider));
    o.setUserPointer(&p);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.role == ColliderRole::BodyTrigger) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    // Contacts with a trigger are still found, which is how CollectPairs sees the overlap, but the
    // solver does not push the two sides apart.
    if (IsTriggerRole(p.role)) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    p.lastPos = p.object->position();
    p.lastRot = p.object->rotation();
    o.setWorldTransform(ColliderWorldTransform(p));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    dynamics_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Static objects sleep (their bounds are refreshed only when they move); riding triggers never do.
    o.forceActivationState(p.role == ColliderRole::BodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    p.inWorld = true;
    WakeAround(o);
    // Rebalance the broadphase once a batch of new static colliders (a city, a district) has settled
    // into its fixed tree. A few colliders switched on and off (a red light's zones at every phase)
    // barely tilt it, and a rebuild of the whole tree each time would cost more than it saves.
    if (p.role == ColliderRole::Static || p.role == ColliderRole::StaticTrigger) {
        ++staticsSinceOptimize_;
        // Every static collider built at or past the threshold sets the count back to 10, so a
        // batch spread over neighbouring steps leads to one rebuild after its end.
        if (staticsSinceOptimize_ >= kStaticsBeforeOptimize) optimizeCountdown_ = 10;
    }
}

void PhysicsWorld::RemoveFromWorld(ColliderProxy& p) {
    if (p.inWorld && p.object3d) dynamics_->removeCollisionObject(p.object3d.get());
    p.inWorld = false;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyProxy& b) {
    if (b.inWorld && b.body) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Replaces the Bullet body with a new one. Bullet puts a body's origin at its centre of mass, so
// each part is shifted by -com and the body is placed at the object's position plus the rotated
// com; SyncBody and WriteBack use the same relation. Part poses are read here alone, so a part
// moved within its body needs a rebuild to take effect.
void PhysicsWorld::BuildBody(BodyProxy& b) {
    b.dirty = false;
    btVector3 linVel(0, 0, 0), angVel(0, 0, 0);
    // A dynamic body rebuilt in motion, say after a part was added, goes on at the same speed.
    if (b.body) {
        linVel = b.body->getLinearVelocity();
        angVel = b.body->getAngularVelocity();
    }
    b.action.reset();
    RemoveBodyFromWorld(b);
    Rigidbody& rb = *b.rb;
    Vec3 objPos = b.object->position();
    Quat objRot = b.object->rotation();
    Quat invRot = glm::inverse(objRot);

    // Part poses relative to the object, and their bounds for the automatic centre of mass.
    std::vector<PartPose>& poses = partPoses_;
    poses.clear();
    Vec3 comSum(0.0f);
    float weight = 0;
    for (ColliderProxy* p : b.parts) {
        if (p->dirty || p->shapeDirty || !p->shape) BuildCollider(*p);
        Vec3 wp = p->object->position();
        Quat wr = p->object->rotation();
        Vec3 centre = wp + wr * (p->collider->center() * p->builtScale);
        PartPose pp{invRot * (centre - objPos), invRot * wr};
        poses.push_back(pp);
        if (p->shape) {
            btVector3 mn, mx;
            // The weight is the volume of the part's bounding box, not of its real shape. Volumes
            // 1 at x = 0 and 3 at x = 2 give a centre of (0 * 1 + 2 * 3) / 4 = 1.5.
            p->shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 ext = mx - mn;
            float vol = std::max(ext.x() * ext.y() * ext.z(), 1e-6f);
            comSum += pp.pos * vol;
            weight += vol;
        }
    }
    Vec3 scale = b.object->lossyScale();
    b.com = rb.autoCenterOfMass_ ? (weight > 0 ? comSum / weight : Vec3(0.0f)) : rb.centerOfMass_ * scale;

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    b.childParts.clear();
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderProxy* p = b.parts[i];
        p->childIndex = -1;
        if (!p->shape) continue;
        // This index equals the part's position in childParts, because a part without a shape is
        // skipped in both; ColliderOf relies on that.
        p->childIndex = b.compound->getNumChildShapes();
        b.compound->addChildShape(Pose(poses[i].pos - b.com, poses[i].rot), p->shape.get());
        b.childParts.push_back(p);
    }
    bool shapeless = b.childParts.empty();
    if (shapeless) {
        // The tiny sphere gives the empty compound bounds and inertia. It takes no part in
        // contacts: Classify leaves such a body unknown, and the flag set below turns off any
        // response.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
        b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    }

    // Bullet takes a mass of 0 as immovable, so a dynamic body is held at 0.0001 or more.
    float mass = rb.kinematic_ ? 0.0f : std::max(rb.mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.compound->calculateLocalInertia(mass, inertia);
    btTransform start = Pose(objPos + objRot * b.com, objRot);
    if (rb.kinematic_) {
        // Bullet asks a kinematic body's motion state for its pose in each step, and SyncBody puts
        // the pose there. A dynamic body has none, so Bullet starts it from m_startWorldTransform
        // and WriteBack reads the body directly.
        b.motion = std::make_unique<btDefaultMotionState>(start);
    } else {
        b.motion.reset();
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), b.compound.get(), inertia);
    info.m_startWorldTransform = start;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserIndex(static_cast<int>(HandleKind::Body));
    body.setUserPointer(&b);
    if (rb.kinematic_) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips sleeping kinematic bodies when it reads motion states, so this one must
        // stay awake to follow its object.
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(linVel);
        body.setAngularVelocity(angVel);
        // Bullet damps as v·(1 − d)^dt; a drag of k slows by 1 / (1 + k·dt) per step of 0.02 s.
        auto damp = [](float k) { return std::clamp(1.0f - std::pow(1.0f + k * 0.02f, -50.0f), 0.0f, 1.0f); };
        // A drag of 1 gives 1 - 1.02^-50, about 0.63, so the speed is divided by 1.02 every 0.02
        // s; a drag of 0 gives 0.
        body.setDamping(damp(rb.drag), damp(rb.angularDrag));
        std::uint32_t c = rb.constraints_;
        body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                       c & kFreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                        c & kFreezeRotationZ ? 0 : 1));
        if (rb.neverSleep) body.setActivationState(DISABLE_DEACTIVATION);
    }
    if (shapeless)
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    dynamics_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb.kinematic_) {
        // Adding a body gives it the world's gravity, so it is taken back here; the flag keeps a
        // later change of the world's gravity from restoring it.
        if (!rb.useGravity_) {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        } else {
            body.setGravity(dynamics_->getGravity());
        }
    }
    b.inWorld = true;
    b.lastPos = objPos;
    b.lastRot = objRot;
    // A move target still pending when the rebuild came is dropped.
    b.hasMoveTarget = false;
    actionsDirty_ = true;
}

// Clearing the flag first keeps a request raised during the calls for the next sync.
void PhysicsWorld::AttachActions() {
    actionsDirty_ = false;
    for (auto& source : sources_) source->AttachActions(*this);
}

void PhysicsWorld::WakeAround(const btCollisionObject& o) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    WakeCallback cb;
    broadphase_->aabbTest(mn, mx, cb);
}

// --- Syncing -------------------------------------------------------------------------------------

void PhysicsWorld::SyncStructure() {
    // A queued body part is left to BuildBody, which sees its dirty flag; SetRole has queued the
    // body as well. Actions come last because BuildBody drops them together with the old Bullet
    // body.
    if (!dirtyColliders_.empty()) {
        // Building may not add to the list, but keep the loop safe anyway.
        for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
            ColliderProxy* p = dirtyColliders_[i];
            if (!p->registered) continue;
            if (p->role == ColliderRole::BodyPart) continue;  // built with its body
            BuildCollider(*p);
        }
        dirtyColliders_.clear();
    }
    if (!dirtyBodies_.empty()) {
        for (std::size_t i = 0; i < dirtyBodies_.size(); ++i)
            if (dirtyBodies_[i]->registered) BuildBody(*dirtyBodies_[i]);
        dirtyBodies_.clear();
    }
    if (actionsDirty_) AttachActions();
}

bool PhysicsWorld::SyncColliderPose(ColliderProxy& p) {
    Vec3 pos = p.object->position();
    Quat rot = p.object->rotation();
    if (pos == p.lastPos && rot == p.lastRot) return false;
    p.lastPos = pos;
    p.lastRot = rot;
    btCollisionObject& o = *p.object3d;
    o.setWorldTransform(ColliderWorldTransform(p));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    dynamics_->updateSingleAabb(&o);
    return true;
}

// A kinematic body gets its pose through the motion state, and Bullet derives a velocity from the
// change, so it can push what it touches. A dynamic body whose object was moved from outside jumps
// there, keeps its velocity and is woken.
void PhysicsWorld::SyncBody(BodyProxy& b) {
    btRigidBody& body = *b.body;
    if (b.rb->isKinematic()) {
        // A requested move target wins over the object's pose until WriteBack copies it to the
        // object and clears it.
        Vec3 pos = b.hasMoveTarget ? b.movePos : b.object->position();
        Quat rot = b.hasMoveTarget ? b.moveRot : b.object->rotation();
        if (pos == b.lastPos && rot == b.lastRot) return;
        b.lastPos = pos;
        b.lastRot = rot;
        b.motion->setWorldTransform(Pose(pos + rot * b.com, rot));
        return;
    }
    Vec3 pos = b.object->position();
    Quat rot = b.object->rotation();
    if (pos == b.lastPos && rot == b.lastRot) return;
    // Moved by code: teleport.
    b.lastPos = pos;
    b.lastRot = rot;
    body.setWorldTransform(Pose(pos + rot * b.com, rot));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.activate(true);
    dynamics_->updateSingleAabb(&body);
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    // Static colliders rarely move: the world hands over the objects whose pose changed.
    world_.TakeMoved(GameObject::kPhysicsWatcher, [this](GameObject& obj) {
        const auto& comps = obj.components();
        for (std::size_t i = 0; i < comps.size(); ++i) {
            if (comps[i]->kind() != ComponentKind::Collider) continue;
            ColliderProxy* p = static_cast<Collider*>(comps[i].get())->proxy_;
            const bool isStatic =
                p && (p->role == ColliderRole::Static || p->role == ColliderRole::StaticTrigger);
            if (isStatic && p->registered && p->inWorld && SyncColliderPose(*p)) WakeAround(*p->object3d);
        }
    });
    for (BodyProxy* b : liveBodies_)
        if (b->inWorld) SyncBody(*b);
    // Riding triggers are polled because their objects move with the body; they take the pose the
    // object has before the step.
    for (ColliderProxy* p : bodyTriggers_)
        if (p->inWorld) SyncColliderPose(*p);
}

void PhysicsWorld::WriteBack(BodyProxy& b) {
    btRigidBody& body = *b.body;
    if (b.rb->isKinematic()) {
        if (b.hasMoveTarget) {
            b.object->SetPositionAndRotation(b.movePos, b.moveRot);
            b.hasMoveTarget = false;
            b.lastPos = b.object->position();
            b.lastRot = b.object->rotation();
        }
        return;
    }
    if (!body.isActive()) return;
    const btTransform& t = body.getWorldTransform();
    Quat rot = glm::normalize(FromBt(t.getRotation()));
    // Undoes the shift made when the body was placed: its origin is the centre of mass, so the
    // rotated com is taken off to get back to the object's own position.
    Vec3 pos = FromBt(t.getOrigin()) - rot * b.com;
    b.object->SetPositionAndRotation(pos, rot);
    // Read back from the object instead of using pos and rot, since SyncBody compares exactly and
    // a rounding difference would look like a move from outside and teleport the body at the next
    // sync.
    b.lastPos = b.object->position();
    b.lastRot = b.object->rotation();
}

// --- The step ------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // The order matters: the sync comes before BeforeStep so that actions find built bodies,
    // AfterStep runs once the objects have their new poses, and events go out last, when Bullet
    // has finished and callbacks may add or remove colliders.
    lastDt_ = dt;
    SyncTransforms();
    for (BodyProxy* b : liveBodies_)
        if (b->action) b->action->BeforeStep(dt);
    // With 0 substeps allowed Bullet makes one step of exactly dt, without splitting or
    // interpolating it, so the caller controls the step size.
    dynamics_->stepSimulation(dt, 0);
    for (BodyProxy* b : liveBodies_)
        if (b->inWorld) WriteBack(*b);
    for (BodyProxy* b : liveBodies_)
        if (b->action) b->action->AfterStep(dt);
    // Inserted one by one, a city's static colliders make a lopsided tree that every ray pays for;
    // a top-down rebuild some steps after the last of them (when Bullet has moved them from its
    // dynamic tree to its fixed one) makes a ray about a third cheaper.
    if (optimizeCountdown_ > 0 && --optimizeCountdown_ == 0) {
        staticsSinceOptimize_ = 0;
        broadphase_->optimize();
        broadphase_->m_fixedleft = 0;  // no incremental passes that would undo the rebuild
    }
    CollectPairs();
    Dispatch();
}

void PhysicsWorld::CollectPairs() {
    nextPairs_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int nc = m->getNumContacts();
        if (nc == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < nc; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points that are still a little apart; these do not count as
            // touching.
            if (pt.getDistance() > 0.0f) continue;
            ColliderProxy* a = ColliderOf(o0, pt.m_index0);
            ColliderProxy* b = ColliderOf(o1, pt.m_index1);
            if (!a || !b || a == b || !a->registered || !b->registered) continue;
            PairEntry e;
            // The lower serial goes first, so a contact seen as (7, 3) or (3, 7) gets the one key
            // (3, 7) and is recognised from step to step whichever way Bullet orders its two
            // objects.
            bool swap = b->serial < a->serial;
            e.pa = swap ? b : a;
            e.pb = swap ? a : b;
            e.key = {e.pa->serial, e.pb->serial};
            e.trigger = e.pa->collider->isTrigger() || e.pb->collider->isTrigger();
            nextPairs_.push_back(e);
        }
    }
    // Each touching point adds an entry, so equal keys are sorted together and reduced to one. The
    // merge below depends on the order too.
    std::sort(nextPairs_.begin(), nextPairs_.end(),
              [](const PairEntry& x, const PairEntry& y) { return x.key < y.key; });
    nextPairs_.erase(std::unique(nextPairs_.begin(), nextPairs_.end(),
                                 [](const PairEntry& x, const PairEntry& y) { return x.key == y.key; }),
                     nextPairs_.end());

    // New pairs enter, vanished pairs exit.
    events_.clear();
    // Describes the contact from the side of self, so a pair needs two calls. It stops at the
    // first manifold between the two Bullet objects that has a touching point.
    auto collisionFor = [&](ColliderProxy* self, ColliderProxy* other) {
        Collision c;
        c.collider = other->collider;
        c.gameObject = other->object;
        c.rigidbody = other->body ? other->body->rb : nullptr;
        const btCollisionObject* so =
            self->body ? static_cast<btCollisionObject*>(self->body->body.get()) : self->object3d.get();
        const btCollisionObject* oo =
            other->body ? static_cast<btCollisionObject*>(other->body->body.get()) : other->object3d.get();
        auto velOf = [](const btCollisionObject* o, const btVector3& at) {
            if (auto* rbd = btRigidBody::upcast(o))
                return rbd->getVelocityInLocalPoint(at - rbd->getCenterOfMassPosition());
            return btVector3(0, 0, 0);
        };
        for (int i = 0; i < dispatcher_->getNumManifolds() && c.contactCount == 0; ++i) {
            btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
            bool selfIs0 = m->getBody0() == so && m->getBody1() == oo;
            bool selfIs1 = m->getBody1() == so && m->getBody0() == oo;
            if (!selfIs0 && !selfIs1) continue;
            btVector3 impulse(0, 0, 0);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > 0.0f) continue;
                // Bullet's normal points from its second object towards the first, so it is
                // reversed when self is the second and points towards self in either case.
                btVector3 normal = selfIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                impulse += normal * pt.getAppliedImpulse();
                // Points beyond the fixed array are left out of the list, but their impulse is
                // already in the sum.
                if (c.contactCount < static_cast<int>(c.contacts.size())) {
                    ContactPoint& cp = c.contacts[c.contactCount++];
                    btVector3 at = selfIs0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
                    cp.point = FromBt(at);
                    cp.normal = FromBt(normal);
                    cp.separation = pt.getDistance();
                    if (c.contactCount == 1) c.relativeVelocity = FromBt(velOf(so, at) - velOf(oo, at));
                }
            }
            c.impulse = FromBt(impulse);
        }
        return c;
    };
    std::size_t i = 0, j = 0;
    // Merges two sorted lists. With old keys 3 and 7 and new keys 3 and 5, 3 is in both and raises
    // nothing, 5 is smaller than 7 and enters, then 7 has no partner and exits. When one list runs
    // out, the rest of the other is taken.
    while (i < pairs_.size() || j < nextPairs_.size()) {
        bool takeOld = j >= nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key);
        bool takeNew = i >= pairs_.size() || (j < nextPairs_.size() && nextPairs_[j].key < pairs_[i].key);
        if (takeOld) {
            const PairEntry& e = pairs_[i++];
            // A collision that ends raises nothing; exit events are for trigger pairs.
            if (e.trigger) {
                events_.push_back({PendingEvent::Kind::TriggerExit, e.pa, e.pb, {}});
                events_.push_back({PendingEvent::Kind::TriggerExit, e.pb, e.pa, {}});
            }
        } else if (takeNew) {
            const PairEntry& e = nextPairs_[j++];
            if (e.trigger) {
                events_.push_back({PendingEvent::Kind::TriggerEnter, e.pa, e.pb, {}});
                events_.push_back({PendingEvent::Kind::TriggerEnter, e.pb, e.pa, {}});
            } else {
                events_.push_back({PendingEvent::Kind::CollisionEnter, e.pa, e.pb, collisionFor(e.pa, e.pb)});
                events_.push_back({PendingEvent::Kind::CollisionEnter, e.pb, e.pa, collisionFor(e.pb, e.pa)});
            }
        } else {
            ++i;
            ++j;
        }
    }
    pairs_.swap(nextPairs_);
}

// Entries in events_ are blanked and not erased, because Dispatch may be walking the list by index
// when a callback removes a collider.
void PhysicsWorld::DropPairsOf(ColliderProxy* p) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [p](const PairEntry& e) { return e.pa == p || e.pb == p; }),
                 pairs_.end());
    for (auto& e : events_)
        if (e.self == p || e.other == p) e.self = e.other = nullptr;
}

// Calls the components on the collider's own object, then those on its body's object when that is
// a different one, so a component beside the Rigidbody hears about colliders on child objects.
void PhysicsWorld::Deliver(const PendingEvent& e) {
    GameObject* targets[2] = {e.self->object, nullptr};
    if (e.self->body && e.self->body->object != e.self->object) targets[1] = e.self->body->object;
    for (GameObject* obj : targets) {
        if (!obj || obj->destroyed()) continue;
        // scratch_ is used like a stack: base marks where this object's components start, and the
        // resize at the end drops them again.
        std::size_t base = scratch_.size();
        for (auto& c : obj->components()) scratch_.push_back(c.get());
        std::size_t end = scratch_.size();
        for (std::size_t k = base; k < end; ++k) {
            if (!e.self || !e.other) break;  // a callback took one side away
            Component* c = scratch_[k];
            switch (e.kind) {
                case PendingEvent::Kind::TriggerEnter:
                    c->OnTriggerEnter(*e.other->collider);
                    break;
                case PendingEvent::Kind::TriggerExit:
                    c->OnTriggerExit(*e.other->collider);
                    break;
                case PendingEvent::Kind::CollisionEnter: {
                    // Each component gets its own copy, so one callback cannot change what the
                    // next one sees.
                    Collision col = e.collision;
                    c->OnCollisionEnter(col);
                    break;
                }
            }
        }
        scratch_.resize(base);
    }
}

void PhysicsWorld::Dispatch() {
    if (events_.empty()) return;
    dispatching_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        PendingEvent e = events_[i];  // a copy: callbacks may purge the list's entries
        if (!e.self || !e.other) continue;
        // Deliver reads the live entry so it stops when a callback removes a side.
        Deliver(events_[i]);
    }
    events_.clear();
    dispatching_ = false;
}

}  // namespace physics_detail
}  // namespace engine
