#pragma once
// Physics: colliders, trigger volumes, rigid bodies, wheel-less queries (rays, sphere casts, sphere
// overlaps) against layer masks, and the trigger / collision callbacks of the engine contract.
//
// Colliders and bodies are components. Their Bullet counterparts are built lazily at the next physics
// step (or query) after the component is enabled, so the fields set right after AddComponent count.
// Changing a shape afterwards goes through the setters, which rebuild it.
//
// Trigger enter/exit are reported for a pair in which at least one side is a trigger and at least one
// side belongs to a rigid body; every component of both objects (and of the rigid bodies' objects,
// when the collider sits on a child) hears them, enabled or not. An object activated while
// overlapping reports an enter at the next step; deactivating or destroying reports no exit.
// Callbacks are collected during the step and dispatched after it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/layers.h"
#include "platform/engine/render_data.h"
#include "platform/engine/types.h"

namespace engine {

namespace physics_detail {
struct ColliderProxy;
struct BodyProxy;
class PhysicsWorld;
}  // namespace physics_detail

class Rigidbody;
class PhysicsHooks;

// Layer masks: bit n set means layer n is tested.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// Whether a query sees trigger volumes. UseGlobal follows Physics::SetQueriesHitTriggers (on by default).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Collider : public Component {
    BISKOTA_COMPONENT(Collider, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Collider;
    ~Collider() override;

    // A trigger volume reports enter/exit and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t);
    // Local offset of the shape's centre from the object's origin.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    // The rigid body this collider moves with (on its object or a parent), or null for a static one.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box as Bullet sees it (zero-size before the first step).
    void GetBounds(Vec3& min, Vec3& max) const;
    // The closest point of this collider to `p` (p itself when inside); only for convex shapes.
    Vec3 ClosestPoint(const Vec3& p) const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    friend class physics_detail::PhysicsWorld;
    friend struct physics_detail::ColliderProxy;
    void MarkDirty();

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    physics_detail::ColliderProxy* proxy_ = nullptr;
};

class BoxCollider : public Collider {
    BISKOTA_COMPONENT(BoxCollider, Collider)
  public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s);

  private:
    Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
    BISKOTA_COMPONENT(SphereCollider, Collider)
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
    BISKOTA_COMPONENT(CapsuleCollider, Collider)
  public:
    float radius() const { return radius_; }
    float height() const { return height_; }      // total, end to end
    int direction() const { return direction_; }  // 0 x, 1 y, 2 z
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A static triangle mesh (roads, buildings, terrain). On a rigid body it is ignored; as a trigger it
// is not supported (use boxes).
class MeshCollider : public Collider {
    BISKOTA_COMPONENT(MeshCollider, Collider)
  public:
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> m);

  private:
    std::shared_ptr<const Mesh> mesh_;
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A body made of the non-trigger colliders on its object and its children (down to any nested body).
// Dynamic bodies are moved by the simulation and write their pose back to the object; kinematic bodies
// follow their object's transform and push dynamic ones.
class Rigidbody : public Component {
    BISKOTA_COMPONENT(Rigidbody, Component)
  public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t c);
    // Never put to sleep (vehicles).
    bool neverSleep = false;

    // Centre of mass in the object's local frame. Automatic (centre of the colliders' bounds) until set.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localF, ForceMode mode = ForceMode::Force);

    // Kinematic bodies: where to be at the end of the next step (otherwise the transform is followed).
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class physics_detail::PhysicsWorld;
    friend struct physics_detail::BodyProxy;
    void MarkDirty();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    std::uint32_t constraints_ = kFreezeNone;
    bool autoCenterOfMass_ = true;
    Vec3 centerOfMass_{0.0f};
    physics_detail::BodyProxy* proxy_ = nullptr;
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body it belongs to, if any
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    bool isTrigger() const;
    // The topmost object above the hit collider (its root).
    GameObject* root() const;
};

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // pointing from the other body towards this one
    float separation = 0.0f;
};

// What one side of a new contact hears about the other side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // its body, if any
    Vec3 relativeVelocity{0.0f};
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};
    Vec3 impulse{0.0f};
};

// Queries and settings of one world's physics. Queries see the state after the last step, with
// transforms of static and kinematic colliders synced first.
class Physics {
  public:
    // `ignore`: hits on colliders below the root of this object are skipped (a vehicle's own body).
    static bool Raycast(World& w, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f, std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                        const GameObject* ignore = nullptr);
    static bool Raycast(World& w, const Vec3& origin, const Vec3& direction, float maxDistance = 1e30f,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(World& w, const Vec3& from, const Vec3& to, RaycastHit& hit,
                         std::uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first; `out` is cleared first. Returns the count.
    static int RaycastAll(World& w, const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                          float maxDistance = 1e30f, std::uint32_t layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                          const GameObject* ignore = nullptr);
    // A sphere swept along a ray; the first collider it touches.
    static bool SphereCast(World& w, const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = 1e30f, std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                           const GameObject* ignore = nullptr);
    // Colliders touching a sphere; `out` is cleared first. Returns the count.
    static int OverlapSphere(World& w, const Vec3& center, float radius, std::vector<Collider*>& out,
                             std::uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(World& w, const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    static Vec3 Gravity(World& w);
    static void SetGravity(World& w, const Vec3& g);
    static bool QueriesHitTriggers(World& w);
    static void SetQueriesHitTriggers(World& w, bool hit);
    // The layer collision matrix (all pairs collide by default); also decides trigger pairs.
    static void IgnoreLayerCollision(World& w, int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(World& w, int layerA, int layerB);
    // The layers that collide with `layer`.
    static std::uint32_t CollisionMaskOf(World& w, int layer);
    // Pushes every pending collider / body change and transform into the simulation now.
    static void SyncTransforms(World& w);
};

// Installs Bullet physics in a world (the world's constructor does this for every world).
std::unique_ptr<PhysicsHooks> MakePhysics(World& w);

}  // namespace engine
