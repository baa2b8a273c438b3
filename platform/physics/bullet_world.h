#pragma once
// Bullet behind the engine's physics seam. Private to the platform library.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/physics.h"
#include "platform/engine/world.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// What a Bullet collision object stands for; its user index says which, its user pointer points here.
enum class HandleKind : int { None = 0, Collider = 1, Body = 2 };

struct BodyProxy;
class PhysicsWorld;

// Something attached to one dynamic body that acts on it around every step, like Bullet's action
// interface (plus a hook after the step for read-outs). The raycast vehicle is one. An action goes
// when its body is rebuilt or leaves the simulation; its source attaches a new one at the next sync.
class BodyAction {
  public:
    virtual ~BodyAction() = default;
    virtual void BeforeStep(float dt) = 0;  // before Bullet integrates
    virtual void AfterStep(float dt) = 0;   // after the body's pose is written back
};

// Attaches actions to the world's bodies; one of each kind per world (PhysicsWorld::Source).
class ActionSource {
  public:
    virtual ~ActionSource() = default;
    // Bodies or what the source knows changed: attach, keep or replace the actions of every live body.
    virtual void AttachActions(PhysicsWorld& pw) = 0;
};

enum class ColliderRole { Static, StaticTrigger, BodyPart, BodyTrigger };

struct ColliderProxy {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    std::uint64_t serial = 0;  // creation order: keys and orders everything deterministically
    ColliderRole role = ColliderRole::Static;
    BodyProxy* body = nullptr;  // BodyPart / BodyTrigger
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> tiles;  // the pieces of a large static box
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object3d;  // Static, StaticTrigger, BodyTrigger
    int childIndex = -1;                          // BodyPart: index in the body's compound
    Vec3 builtScale{1.0f};
    Vec3 lastPos{0.0f};
    Quat lastRot{1, 0, 0, 0};
    bool dirty = true;        // the Bullet object needs building
    bool shapeDirty = true;   // the shape needs building (new values)
    bool registered = false;  // enabled and known to the world
    bool inWorld = false;
    std::size_t listIndex = 0;   // slot in the world's list of static colliders (Static, StaticTrigger)
    std::size_t ownedIndex = 0;  // slot in the world's list of every proxy
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> parts;              // solid colliders, in serial order
    std::vector<ColliderProxy*> childParts;         // compound child index → collider
    std::unique_ptr<btCollisionShape> placeholder;  // the shape of a body without colliders
    std::vector<ColliderProxy*> triggers;           // triggers riding on the body
    std::unique_ptr<BodyAction> action;
    Vec3 com{0.0f};      // centre of mass in the object's frame (scaled)
    Vec3 lastPos{0.0f};  // the object's pose as last written or read
    Quat lastRot{1, 0, 0, 0};
    bool hasMoveTarget = false;
    Vec3 movePos{0.0f};
    Quat moveRot{1, 0, 0, 0};
    bool dirty = true;  // rebuild shape and mass
    bool registered = false;
    bool inWorld = false;
};

// A pair of colliders, keyed by their serials (smaller first).
struct PairKey {
    std::uint64_t a = 0, b = 0;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct PairEntry {
    PairKey key;
    ColliderProxy* pa = nullptr;
    ColliderProxy* pb = nullptr;
    bool trigger = false;
};

struct PendingEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind;
    ColliderProxy* self;   // receiver side
    ColliderProxy* other;  // reported side
    Collision collision;   // CollisionEnter
};

class PhysicsWorld : public PhysicsHooks {
  public:
    explicit PhysicsWorld(World& w);
    ~PhysicsWorld() override;

    static PhysicsWorld* Of(World& w) { return dynamic_cast<PhysicsWorld*>(w.physics()); }

    void Step(float dt) override;
    // An object is about to be destroyed: its colliders and body leave the simulation while the
    // object is still whole, so that no proxy outlives it or is touched by its destructors.
    void OnDestroying(GameObject& o) override;

    // Components report their lifecycle here.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    // The component is going away for good: its proxy goes too.
    void ForgetCollider(Collider& c);
    void ForgetBody(Rigidbody& rb);

    // The world's action source of kind S, made at first use.
    template <class S>
    S& Source() {
        for (auto& s : sources_)
            if (auto* found = dynamic_cast<S*>(s.get())) return *found;
        sources_.push_back(std::make_unique<S>());
        return static_cast<S&>(*sources_.back());
    }
    // A source's knowledge changed: every source attaches its actions again at the next sync.
    void ActionsChanged() { actionsDirty_ = true; }
    const std::vector<BodyProxy*>& liveBodies() const { return liveBodies_; }

    // New, changed or removed colliders and bodies go into Bullet (what queries need).
    void SyncStructure();
    // Moved objects go into Bullet too (the start of every step).
    void SyncTransforms();

    btDiscreteDynamicsWorld& bt() { return *dynamics_; }
    World& world() { return world_; }
    std::uint32_t& layerMatrix(int layer) { return layerMatrix_[layer & 31]; }
    bool LayersCollide(int a, int b) const { return (layerMatrix_[a & 31] >> (b & 31)) & 1u; }
    bool queriesHitTriggers = true;

    // The collider proxy behind a Bullet object (and compound child index), or null.
    static ColliderProxy* ColliderOf(const btCollisionObject* o, int childIndex);
    static BodyProxy* BodyOf(const btCollisionObject* o);
    static BodyProxy* ProxyOf(const Rigidbody& rb) { return rb.proxy_; }

    float stepDt() const { return lastDt_; }

  private:
    friend struct OverlapFilter;
    void BuildCollider(ColliderProxy& p);
    void BuildBody(BodyProxy& b);
    void ReattachCollider(ColliderProxy& p);
    void RemoveFromWorld(ColliderProxy& p);
    void RemoveBodyFromWorld(BodyProxy& b);
    void DropPairsOf(ColliderProxy* p);
    // Moves the collider's Bullet object to its scene object's pose; false when it had not moved.
    bool SyncColliderPose(ColliderProxy& p);
    void SyncBody(BodyProxy& b);
    void WriteBack(BodyProxy& b);
    void CollectPairs();
    void Dispatch();
    void WakeAround(const btCollisionObject& o);
    void Deliver(const PendingEvent& e);
    btTransform ColliderWorldTransform(const ColliderProxy& p) const;
    void ListRemove(std::vector<ColliderProxy*>& list, ColliderProxy* p);
    BodyProxy* OwnerBody(Collider& c) const;
    void AttachActions();
    void SetRole(ColliderProxy& p);

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // every proxy not yet forgotten
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<ColliderProxy*> statics_;
    // Static and StaticTrigger
    std::vector<ColliderProxy*> bodyTriggers_;  // BodyTrigger
    std::vector<ColliderProxy*> dirtyColliders_;
    std::vector<BodyProxy*> dirtyBodies_;
    std::vector<BodyProxy*> liveBodies_;  // registered
    std::vector<std::unique_ptr<ActionSource>> sources_;
    bool actionsDirty_ = false;
    std::vector<Component*> scratch_;
    // Kept between calls so that a pooled body's hand-out and return do not allocate for them.
    std::vector<ColliderProxy*> riders_;  // RemoveBody: the colliders that ride on the body
    struct PartPose {
        Vec3 pos;
        Quat rot;
    };
    std::vector<PartPose> partPoses_;  // BuildBody: each part's pose relative to the object

    std::vector<PairEntry> pairs_, nextPairs_;
    std::vector<PendingEvent> events_;
    bool dispatching_ = false;
    std::array<std::uint32_t, 32> layerMatrix_;
    float lastDt_ = 0.02f;
    int optimizeCountdown_ = 0;  // steps until the broadphase is rebalanced (0: not due)
    // Static colliders built since the last rebalance, and how many make one due.
    int staticsSinceOptimize_ = 0;
    static constexpr int kStaticsBeforeOptimize = 64;
};

}  // namespace engine::physics_detail
