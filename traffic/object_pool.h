#pragma once
// Keeps instances that are no longer needed, inactive, and hands them out again instead of building
// their template anew. A template is a prefab; pools are keyed by the prefab's identity (its address),
// so a template must outlive the pool that uses it (templates are scene data or program constants).
//
// First in, first out: the instance that has been idle longest is handed out first. The pool lives on
// a scene object named "_ObjectPool" in the scene that first used it and dies with that scene, idle
// instances and all; the next use creates a new, empty pool. Instances destroyed by someone else stay
// in their idle list as dead entries until a spawn meets and drops them.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

class ObjectPool : public engine::Component {
    BISKOTA_COMPONENT(ObjectPool, engine::Component)
  public:
    using Template = engine::Prefab;

    // The live pool of `world`; creates "_ObjectPool" at the origin when there is none.
    static ObjectPool& instance(engine::World& world);

    // Gives the template a pool (an empty idle list) unless it has one; creates no instances.
    static void CreatePool(engine::World& world, const Template& tpl);

    // Hands out an idle instance at the given pose (enable handlers already see it), or builds a new
    // one when the template has no pool or no idle instance is left. A new build goes to the scene
    // root at the given world pose, whatever `parent` says. The result is the instance's root object.
    static engine::GameObject* SpawnObject(engine::World& world, const Template& tpl,
                                           const engine::Vec3& position, const engine::Quat& rotation,
                                           engine::GameObject* parent);

    // The same, returning the template's component of type T on the instance's root object.
    template <class T>
    static T* Spawn(engine::World& world, const Template& tpl, const engine::Vec3& position,
                    const engine::Quat& rotation, engine::GameObject* parent) {
        return ComponentOf<T>(SpawnObject(world, tpl, position, rotation, parent), tpl);
    }
    template <class T>
    static T* Spawn(engine::World& world, const Template& tpl, const engine::Vec3& position) {
        return Spawn<T>(world, tpl, position, engine::Quat{1, 0, 0, 0}, nullptr);
    }
    template <class T>
    static T* Spawn(engine::World& world, const Template& tpl) {
        return Spawn<T>(world, tpl, engine::Vec3{0.0f}, engine::Quat{1, 0, 0, 0}, nullptr);
    }

    // Returns a handed-out instance to its pool (inactive, under the pool object; disable handlers
    // run now). Anything else (never handed out, recycled already, handed out before a Clear) is
    // destroyed instead.
    static void Recycle(engine::GameObject* instance);
    template <class T>
    static void Recycle(T* instance) {
        if (instance) Recycle(instance->gameObject());
    }

    // Idle entries of the template, dead ones included; 0 when it has no pool.
    static int Count(engine::World& world, const Template& tpl);

    // Each pool's template name, idle entries (dead ones included) and instances handed out, for tools;
    // nothing when the world has no pool yet (none is created for asking).
    struct PoolCounts {
        std::string name;
        int idle = 0, handedOut = 0;
    };
    static std::vector<PoolCounts> Describe(const engine::World& world);

    // Forgets every pool and every handed-out instance; touches no instance.
    static void Clear(engine::World& world);

    void OnDestroy() override;

    static void Expose(engine::Exposer& e);
    // Hands out (or builds) an instance of the template at a position, facing a heading in degrees
    // about the vertical (0 north, 90 east): the console's way to put a vehicle or a person somewhere.
    void SpawnAt(const engine::Prefab* tpl, engine::Vec3 position, float heading);

  private:
    // Idle instances oldest first; `head` skips entries already handed out, so that taking the oldest
    // and appending allocate nothing once the list has grown.
    struct IdleList {
        std::vector<engine::Ref<engine::GameObject>> entries;
        std::size_t head = 0;
        int size() const { return static_cast<int>(entries.size() - head); }
        bool empty() const { return head == entries.size(); }
        engine::Ref<engine::GameObject> TakeFront();
        void PushBack(engine::GameObject* obj) { entries.emplace_back(obj); }
    };
    using InstanceMap = std::unordered_map<std::uint64_t, const Template*>;  // object id → template

    template <class T>
    static T* ComponentOf(engine::GameObject* obj, const Template& tpl) {
        if (!obj) return nullptr;
        T* c = obj->GetComponent<T>();
        if (!c) engine::log::Error("pool: template \"{}\" has no {}", tpl.name, T::kTypeName);
        return c;
    }

    engine::GameObject* Take(const Template& tpl, const engine::Vec3& position, const engine::Quat& rotation,
                             engine::GameObject* parent);
    void Return(engine::GameObject* instance);
    void RecordHandedOut(const engine::GameObject& obj, const Template& tpl);

    std::unordered_map<const Template*, IdleList> objectLookup;
    InstanceMap instanceLookup;
    // Nodes of removed instance entries, reused by the next insertion so that steady traffic
    // allocates nothing.
    std::vector<InstanceMap::node_type> spareNodes;

    static engine::StaticValue<engine::Ref<ObjectPool>> _instance;
};
