/*
 * Reuses game objects by means of two tables: `objectLookup` keeps the idle instances of each
 * template, and `instanceLookup` remembers which template a handed-out instance came from.
 * `CreatePool` must run before a template's first spawn, or `Take` builds untracked instances that
 * `Recycle` later destroys. For a pooled template `Take` records what it hands out, and `Return`
 * uses that record to find the idle list again. The static `_instance` refers to one world's pool
 * at a time.
 */
#include "traffic/object_pool.h"

#include <algorithm>

engine::StaticValue<engine::Ref<ObjectPool>> ObjectPool::_instance;

namespace {
bool Usable(const engine::Ref<engine::GameObject>& ref) {
    return ref && !ref->destroyed();
}
}  // namespace

// The list must not be empty. Used slots are skipped by `head` and cut off only once they number
// at least 32 and make up half the entries: with 64 entries, the 32nd take removes 32. The cost of
// shifting is thus spread over many takes.
engine::Ref<engine::GameObject> ObjectPool::IdleList::TakeFront() {
    engine::Ref<engine::GameObject> front = std::move(entries[head]);
    entries[head] = nullptr;
    ++head;
    if (head == entries.size()) {
        entries.clear();
        head = 0;
    } else if (head >= 32 && head * 2 >= entries.size()) {
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    return front;
}

// A pool that belongs to another world, or whose object is destroyed, is replaced by a new one.
ObjectPool& ObjectPool::instance(engine::World& world) {
    ObjectPool* pool = _instance.get().get();
    if (pool && &pool->world() == &world && !pool->go().destroyed()) return *pool;
    engine::GameObject* obj = world.CreateObject("_ObjectPool");
    obj->localPosition = engine::Vec3{0.0f};
    pool = obj->AddComponent<ObjectPool>();
    _instance = engine::Ref<ObjectPool>(pool);
    return *pool;
}

void ObjectPool::CreatePool(engine::World& world, const Template& tpl) {
    instance(world).objectLookup.try_emplace(&tpl);
}

void ObjectPool::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SpawnAt", &ObjectPool::SpawnAt);
}

void ObjectPool::SpawnAt(const engine::Prefab* tpl, engine::Vec3 position, float heading) {
    if (!tpl) return;
    engine::GameObject* obj = SpawnObject(world(), *tpl, position, engine::Euler(0, heading, 0), nullptr);
    if (obj)
        engine::log::Info("pool: {} spawned at ({:.1f}, {:.1f}, {:.1f})", tpl->name, position.x, position.y,
                          position.z);
}

engine::GameObject* ObjectPool::SpawnObject(engine::World& world, const Template& tpl,
                                            const engine::Vec3& position, const engine::Quat& rotation,
                                            engine::GameObject* parent) {
    return instance(world).Take(tpl, position, rotation, parent);
}

engine::GameObject* ObjectPool::Take(const Template& tpl, const engine::Vec3& position,
                                     const engine::Quat& rotation, engine::GameObject* parent) {
    auto pool = objectLookup.find(&tpl);
    if (pool == objectLookup.end()) return world().Instantiate(tpl, position, rotation);

    IdleList& idle = pool->second;
    engine::GameObject* obj = nullptr;
    while (!obj && !idle.empty()) {
        engine::Ref<engine::GameObject> front = idle.TakeFront();
        if (Usable(front)) obj = front.get();
    }
    if (obj) {
        obj->SetParent(parent, false);
        obj->localPosition = position;
        obj->localRotation = rotation;
        obj->SetActive(true);
    } else {
        obj = world().Instantiate(tpl, position, rotation);
    }
    if (obj) RecordHandedOut(*obj, tpl);
    return obj;
}

void ObjectPool::RecordHandedOut(const engine::GameObject& obj, const Template& tpl) {
    if (spareNodes.empty()) {
        instanceLookup.insert_or_assign(obj.id(), &tpl);
        return;
    }
    InstanceMap::node_type node = std::move(spareNodes.back());
    spareNodes.pop_back();
    // A key can be changed only while its node is outside the map. If the id is already present
    // the insertion fails, and the existing entry is overwritten instead.
    node.key() = obj.id();
    node.mapped() = &tpl;
    auto result = instanceLookup.insert(std::move(node));
    if (!result.inserted) result.position->second = &tpl;
}

void ObjectPool::Recycle(engine::GameObject* instance) {
    if (!instance || instance->destroyed()) return;
    ObjectPool::instance(instance->world()).Return(instance);
}

void ObjectPool::Return(engine::GameObject* obj) {
    auto it = instanceLookup.find(obj->id());
    if (it == instanceLookup.end()) {
        world().Destroy(obj);
        return;
    }
    // The record is read before `extract` invalidates `it`. Deactivation comes last, so disable
    // handlers run with the instance already idle; a second `Recycle` from one of them would find
    // no record and destroy it.
    objectLookup[it->second].PushBack(obj);
    spareNodes.push_back(instanceLookup.extract(it));
    obj->SetParent(gameObject(), true);
    obj->SetActive(false);
}

// Unlike `Describe`, this creates the pool object when the world has none.
int ObjectPool::Count(engine::World& world, const Template& tpl) {
    ObjectPool& pool = instance(world);
    auto it = pool.objectLookup.find(&tpl);
    return it == pool.objectLookup.end() ? 0 : it->second.size();
}

std::vector<ObjectPool::PoolCounts> ObjectPool::Describe(const engine::World& world) {
    std::vector<PoolCounts> out;
    ObjectPool* pool = _instance.get().get();
    if (!pool || &pool->world() != &world) return out;
    std::vector<const Template*> templates;
    // `templates` and `out` run in parallel, so sorting must wait until both loops are done.
    // Matching by address keeps two templates of the same name apart.
    auto slot = [&](const Template* tpl) -> PoolCounts& {
        for (std::size_t i = 0; i < templates.size(); ++i)
            if (templates[i] == tpl) return out[i];
        templates.push_back(tpl);
        return out.emplace_back(PoolCounts{tpl->name, 0, 0});
    };
    for (const auto& [tpl, idle] : pool->objectLookup) slot(tpl).idle = idle.size();
    for (const auto& [id, tpl] : pool->instanceLookup) ++slot(tpl).handedOut;
    std::sort(out.begin(), out.end(),
              [](const PoolCounts& a, const PoolCounts& b) { return a.name < b.name; });
    return out;
}

// Templates lose their pools too: until `CreatePool` is called again, spawns build untracked
// instances.
void ObjectPool::Clear(engine::World& world) {
    ObjectPool& pool = instance(world);
    pool.objectLookup.clear();
    pool.instanceLookup.clear();
}

void ObjectPool::OnDestroy() {
    // A pool that has been replaced must not clear the reference to its successor.
    if (_instance.get() == this) _instance = engine::Ref<ObjectPool>();
}
