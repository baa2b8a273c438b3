#pragma once
// Scene objects: name, tag, layer, active flag, a transform with parenting, and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/life.h"
#include "platform/engine/registry.h"
#include "platform/engine/transform_value.h"
#include "platform/engine/types.h"

namespace engine {

class Scene;

class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Scene* scene() const { return scene_; }
    std::uint64_t id() const { return id_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool destroyed() const { return !life_->alive || pendingDestroy_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Active state.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    GameObject* root();
    // Finds a direct child by name, or a descendant by a path "A/B/C".
    GameObject* Find(std::string_view path) const;
    // The first descendant named `name` (not being destroyed): a direct child of that name first,
    // otherwise the same search inside each direct child in order. The one search by name below an
    // object.
    GameObject* FindDeep(std::string_view name) const;
    bool IsChildOf(const GameObject* ancestor) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);

    // Transform, local to the parent. Writing one marks the world pose of the object and of
    // everything below it for working out again; a pose that does not change is computed once.
    TransformValue<Vec3> localPosition{this, Vec3(0.0f)};
    TransformRotation localRotation{this, Quat{1, 0, 0, 0}};
    TransformValue<Vec3> localScale{this, Vec3(1.0f)};

    Vec3 position() const;
    const Quat& rotation() const;
    const Vec3& lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    void Translate(const Vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vec3& eulerDegrees);  // about the object's own axes
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // The first component of T's kind (ComponentKind, no dynamic_cast); T names its own kKind.
    template <class T>
    T* ComponentOfKind() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponentByName(std::string_view className) const;

    // Messages by name: every component here whose class registered a receiver of that name gets it.
    // With no receiver one error line goes to the log.
    void SendMessage(std::string_view name, const Value& arg = {}, bool requireReceiver = true);
    void BroadcastMessage(std::string_view name, const Value& arg = {}, bool requireReceiver = true);

    // Who is told when the world pose changes: each watcher (a bit) finds the object once in the
    // world's list of moved objects for it, see World::TakeMoved.
    enum PoseWatcher : std::uint8_t { kPhysicsWatcher = 1, kVisibilityWatcher = 2 };
    void WatchPose(PoseWatcher watcher);
    // Whether a component here overrides OnBecameVisible or OnBecameInvisible.
    bool hasVisibilityListeners() const { return visibilityListeners_ > 0; }

  private:
    friend class World;
    friend class Component;
    friend class Scene;
    friend void OnLocalTransformChanged(GameObject* owner);

    // Marks the cached world pose of this object and its descendants stale. A stale object has only
    // stale descendants, so the walk stops at one that is stale already.
    void PoseChanged();
    void UpdatePose() const;

    Component* Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);
    int DeliverMessage(std::string_view name, const Value& arg);
    // Recursive on purpose: these run on every pool hand-out and must not allocate.
    void SetSceneBelow(Scene* scene);
    int BroadcastBelow(std::string_view name, const Value& arg);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World& world_;
    std::uint64_t id_;
    std::shared_ptr<LifeToken> life_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    // The world pose, cached.
    mutable bool poseStale_ = true;
    std::uint8_t poseWatchers_ = 0;  // PoseWatcher bits
    std::uint8_t poseQueued_ = 0;    // the watchers whose moved list holds this object
    int visibilityListeners_ = 0;
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1.0f};
    mutable Mat4 worldMatrix_{1.0f};
};

}  // namespace engine
