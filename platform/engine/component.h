#pragma once
// The base of every game component, with its lifecycle, delayed calls by name and routines.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/object.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"

namespace engine {

class Collider;
struct Collision;

class Component {
  public:
    static constexpr const char* kTypeName = "Component";
    static constexpr ComponentKind kKind = ComponentKind::Plain;
    static void CollectNames(std::vector<std::string>& v) { v.push_back("Component"); }
    static void Expose(Exposer&) {}
    virtual const ClassInfo& Info() const { return ClassInfoOf<Component>(); }
    const char* typeName() const { return Info().names.front().c_str(); }

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return object_; }
    ComponentKind kind() const { return kind_; }
    GameObject& go() const { return *object_; }
    World& world() const { return object_->world(); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the world.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Delayed calls by name (names come from the class's registered operations). They keep running
    // while the component is disabled or its object inactive; only cancelling or destroying stops them.
    void Invoke(std::string_view op, float delay);
    void InvokeRepeating(std::string_view op, float delay, float rate);
    void CancelInvoke(std::string_view op);
    void CancelInvoke();
    bool IsInvoking(std::string_view op) const;
    bool IsInvoking() const;

    // Routines. A routine started on an inactive object does not run (an error line is logged).
    RoutineId StartCoroutine(Routine r);
    RoutineId StartCoroutine(std::string_view name);  // a registered routine
    void StopCoroutine(RoutineId id);
    void StopCoroutine(std::string_view name);  // every running routine started by that name
    void StopAllCoroutines();

    // Calls a registered operation now; false when there is none or the argument does not fit.
    bool Call(std::string_view op, const Value& arg = {});

  private:
    friend class GameObject;
    friend class World;
    RoutineId StartRoutine(Routine r, std::string_view name);

    GameObject* object_ = nullptr;
    std::shared_ptr<LifeToken> life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable did not yet
    bool pendingDestroy_ = false;
    int liveIndex_ = -1;  // slot in the world's list of enabled components
    // Which of Update, LateUpdate and FixedUpdate the concrete class overrides (bits 0, 1, 2), and
    // its slot in the world's list for each: the frame loop only visits components that need it.
    std::uint8_t frameCalls_ = 0b111;
    int frameSlot_[3] = {-1, -1, -1};
    ComponentKind kind_ = ComponentKind::Plain;
    int kindSlot_ = -1;            // slot in the world's list of its kind
    bool seesVisibility_ = false;  // the class overrides OnBecameVisible or OnBecameInvisible
};

template <class T>
T* Exposer::ComponentFrom(GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

// --- GameObject templates -------------------------------------------------------------------------

// The frame callbacks T overrides, known from the type: a class that keeps the base's empty
// Update has `&T::Update` of type `void (Component::*)()`.
template <class T>
constexpr std::uint8_t FrameCallsOf() {
    using Empty = void (Component::*)();
    return static_cast<std::uint8_t>((std::is_same_v<decltype(&T::Update), Empty> ? 0 : 1) |
                                     (std::is_same_v<decltype(&T::LateUpdate), Empty> ? 0 : 2) |
                                     (std::is_same_v<decltype(&T::FixedUpdate), Empty> ? 0 : 4));
}

template <class T>
constexpr bool SeesVisibility() {
    using Empty = void (Component::*)();
    return !std::is_same_v<decltype(&T::OnBecameVisible), Empty> ||
           !std::is_same_v<decltype(&T::OnBecameInvisible), Empty>;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->frameCalls_ = FrameCallsOf<T>();
    c->kind_ = T::kKind;
    c->seesVisibility_ = SeesVisibility<T>();
    return static_cast<T*>(Attach(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->pendingDestroy_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::ComponentOfKind() const {
    static_assert(T::kKind != ComponentKind::Plain);
    for (auto& c : components_)
        if (!c->pendingDestroy_ && c->kind_ == T::kKind) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->pendingDestroy_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (!c->pendingDestroy_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
