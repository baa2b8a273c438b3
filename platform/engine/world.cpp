// Objects, components and their lifecycle.
#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/render_data.h"

namespace engine {

// Holds the objects and components of a world and takes them through their lifecycle. A new object
// joins its parent or a scene's roots; activation runs Awake and OnEnable, and Start waits in
// pendingStart_. Enabled components are filed in live_ and, where they apply, in the kind and
// frame lists; disabling only nulls their slots, so loops by index can go on until CompactLive
// closes the gaps. Destroy just queues, and RunDeferredDestroys later runs the callbacks and frees
// the memory. The constructor makes the active scene before the physics, which is handed the
// world.
World::World(std::uint64_t seed) : random_(seed), render_(std::make_unique<RenderSettings>()) {
    layerNames_[kDefaultLayer] = "Default";
    layerNames_[kTransparentFXLayer] = "TransparentFX";
    layerNames_[kIgnoreRaycastLayer] = "Ignore Raycast";
    layerNames_[kWaterLayer] = "Water";
    layerNames_[kUILayer] = "UI";
    layerNames_[kPlayerLayer] = "Player";
    layerNames_[kPassengerLayer] = "Passenger";
    layerNames_[kTrafficLayer] = "Traffic";
    layerNames_[kRoadLayer] = "Road";
    layerNames_[kBuildingLayer] = "Building";
    layerNames_[kTriggerLayer] = "Trigger";
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent_->loaded_ = true;
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    scenes_.back()->loaded_ = true;
    active_ = scenes_.back().get();
    physics_ = MakePhysics(*this);
}

World::~World() {
    // Teardown is silent: no OnDisable / OnDestroy, since what the callbacks would reach may be gone.
    tearingDown_ = true;
    // Routine frames go first, while the objects their locals may refer to still exist.
    for (auto& r : routines_)
        if (r && r->top) r->top.destroy();
    routines_.clear();
    invokes_.clear();
    std::vector<GameObject*> roots;
    // Roots are copied out first, because DestroyNow erases from objects_ while it works.
    for (auto* o : objects_)
        if (!o->parent_) roots.push_back(o);
    for (auto* o : roots) DestroyNow(o);
    // Physics goes after the objects, since DestroyNow still reports each of them to it.
    physics_.reset();
}

// --- Objects -------------------------------------------------------------------------------------

Scene* World::AttachNewRoot(GameObject* obj) {
    // A scene under construction takes precedence over the active one. With neither, a fresh
    // "Untitled" scene becomes active, so the result is not null.
    Scene* s = building_ ? building_ : active_;
    if (!s) {
        scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
        s = scenes_.back().get();
        s->loaded_ = true;
        active_ = s;
    }
    s->roots_.push_back(obj);
    return s;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->id_ = nextObjectId_++;
    // owned_ holds the memory and objects_ the plain pointers; both are appended here, so both
    // stay in creation order.
    owned_.push_back(std::move(obj));
    objects_.push_back(raw);
    if (parent) {
        raw->parent_ = parent;
        // A child takes its parent's scene and is not listed in the scene's roots_.
        raw->scene_ = parent->scene_;
        parent->children_.push_back(raw);
    } else {
        raw->scene_ = AttachNewRoot(raw);
    }
    return raw;
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* o = prefab.build(*this);
    if (o && parent) o->SetParent(parent, false);
    return o;
}

GameObject* World::Instantiate(const Prefab& prefab, const Vec3& pos, const Quat& rot, GameObject* parent) {
    GameObject* o = Instantiate(prefab, parent);
    // The pose is set after parenting, so attaching to the parent can no longer alter it.
    if (o) o->SetPositionAndRotation(pos, rot);
    return o;
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    // The mark is set now, but the object stays in objects_ until the queue is run.
    obj->pendingDestroy_ = true;
    destroyQueue_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->pendingDestroy_) return;
    componentDestroyQueue_.push_back(c);
}

void World::DestroyImmediate(GameObject* obj) {
    // Tests alive rather than the pending mark, so an object already queued by Destroy can still
    // be destroyed here; its queue entry is then removed.
    if (!obj || !obj->life_->alive) return;
    std::erase(destroyQueue_, obj);
    DestroyNow(obj);
}

void World::DestroyComponentNow(Component* c) {
    if (c->pendingDestroy_) return;
    GameObject* o = c->object_;
    // Runs before the pending mark is set, so OnDisable comes first and OnDestroy follows.
    if (c->enabledCalled_) DeactivateComponent(c);
    c->pendingDestroy_ = true;
    StopRoutinesOf(c);
    CancelInvokesOf(c);
    RemoveLive(c);
    DropVisibilityListener(c);
    std::erase(pendingStart_, c);
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) c->OnDestroy();
    StopRoutinesOf(c);  // OnDestroy may have started one
    CancelInvokesOf(c);
    auto& list = o->components_;
    // This comes last because erasing the entry gives up the object's hold on the component; c
    // must not be used afterwards.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            break;
        }
}

void World::DestroyNow(GameObject* obj) {
    // Collect the subtree, parents first.
    std::vector<GameObject*> subtree{obj};
    // Works by index because the vector grows during the loop. A root with children A and B, where
    // A has a child C, gives root, A, B, C.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_) subtree.push_back(ch);

    // The whole subtree is marked before the first callback, and the `dead` test at the end relies
    // on this mark.
    for (auto* o : subtree) o->pendingDestroy_ = true;
    if (physics_)
        for (auto* o : subtree) physics_->OnDestroying(*o);
    // OnDisable for what was enabled, then OnDestroy.
    if (!tearingDown_)
        for (auto* o : subtree)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->enabledCalled_) DeactivateComponent(c);
            }
    // A second pass over the subtree, so OnDisable has run on all of it before the first
    // OnDestroy. During teardown the first pass is skipped, and RemoveLive here takes out
    // components that are still enabled.
    for (auto* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->pendingDestroy_ = true;
            StopRoutinesOf(c);
            CancelInvokesOf(c);
            RemoveLive(c);
            DropVisibilityListener(c);
            std::erase(pendingStart_, c);
            if (c->awoken_ && !tearingDown_) c->OnDestroy();
            StopRoutinesOf(c);
            CancelInvokesOf(c);
        }
    // Detach from the hierarchy.
    if (obj->parent_)
        std::erase(obj->parent_->children_, obj);
    else if (obj->scene_)
        std::erase(obj->scene_->roots_, obj);
    for (auto* o : subtree) {
        DropMoved(o);
        o->life_->alive = false;
        for (auto& c : o->components_) c->life_->alive = false;
        std::erase(destroyQueue_, o);
    }
    // Free the objects (swap-free erase keeps creation order).
    auto dead = [&](GameObject* o) { return o->pendingDestroy_ && !o->life_->alive; };
    // objects_ must be filtered before owned_: the test reads each object, and erasing from owned_
    // frees it.
    std::erase_if(objects_, dead);
    std::erase_if(owned_, [&](const std::unique_ptr<GameObject>& p) { return dead(p.get()); });
}

void World::RunDeferredDestroys() {
    // Each entry is popped before its callbacks run, so a callback may queue more components, and
    // the loop handles those too.
    while (!componentDestroyQueue_.empty()) {
        Component* c = componentDestroyQueue_.back();
        componentDestroyQueue_.pop_back();
        DestroyComponentNow(c);
    }
    while (!destroyQueue_.empty()) {
        GameObject* o = destroyQueue_.front();
        DestroyNow(o);  // removes itself (and its children) from the queue
    }
}

GameObject* World::Find(std::string_view name) const {
    // The scan follows creation order, so the oldest match wins when names repeat.
    for (auto* o : objects_)
        if (o->name == name && !o->destroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto* o : objects_)
        if (o->tag == tag && !o->destroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto* o : objects_)
        if (o->tag == tag && !o->destroyed() && o->activeInHierarchy()) out.push_back(o);
    return out;
}

Component* World::FindComponentByClass(std::string_view className, bool includeInactive) const {
    for (auto* o : objects_) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto* c = o->GetComponentByName(className)) return c;
    }
    return nullptr;
}

// --- Lifecycle -----------------------------------------------------------------------------------

void World::OnComponentAttached(Component* c) {
    // Counts listeners per object and lists the object only for the first. Two listening
    // components give a count of 2 but one entry, which DropVisibilityListener removes when the
    // count is back at 0.
    if (c->seesVisibility_ && c->object_->visibilityListeners_++ == 0)
        visibilityObjects_.push_back(c->object_);
    if (c->object_->activeInHierarchy()) ActivateComponent(c);
}

void World::DropVisibilityListener(Component* c) {
    if (!c->seesVisibility_) return;
    // Clearing the flag makes a repeated call harmless; otherwise the count would drop twice for
    // one component.
    c->seesVisibility_ = false;
    if (--c->object_->visibilityListeners_ == 0) std::erase(visibilityObjects_, c->object_);
}

void World::QueueMoved(GameObject* obj) {
    // Each watcher has its own bit and list. The bit in poseQueued_ keeps an object from being
    // listed twice, however often it moves before TakeMoved clears it.
    for (auto w : {GameObject::kPhysicsWatcher, GameObject::kVisibilityWatcher})
        if ((obj->poseWatchers_ & w) && !(obj->poseQueued_ & w)) {
            obj->poseQueued_ |= w;
            moved_[WatcherSlot(w)].push_back(obj);
        }
}

const RendererIndex& World::rendererIndex() const {
    const_cast<World*>(this)->RefreshRendererIndex();  // a cache brought up to date
    return rendererIndex_;
}

void World::RefreshRendererIndex() {
    // Visits only objects queued since the last refresh, so the cost follows what moved and not
    // the number of renderers.
    TakeMoved(GameObject::kVisibilityWatcher, [this](GameObject& o) {
        const auto& comps = o.components();
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (comps[i]->kind_ == ComponentKind::Renderer)
                rendererIndex_.Moved(*static_cast<Renderer*>(comps[i].get()), frame_);
    });
    rendererIndex_.Settle(frame_);
}

void World::DropMoved(GameObject* obj) {
    if (!obj->poseQueued_) return;
    // Without this, TakeMoved would later visit a freed object.
    for (auto& list : moved_) std::erase(list, obj);
    obj->poseQueued_ = 0;
}

void World::ActivateComponent(Component* c) {
    if (!c->awoken_) {
        // Set before the call, so activating again from inside Awake does not run Awake twice.
        c->awoken_ = true;
        c->Awake();
        // Awake may destroy the component or deactivate its object; OnEnable must not follow then.
        if (c->pendingDestroy_ || !c->object_->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        // The flag and the lists are updated before OnEnable, so a component that disables itself
        // there is found enabled by DeactivateComponent and properly undone.
        c->enabledCalled_ = true;
        AddLive(c);
        c->OnEnable();
    }
}

void World::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    RemoveLive(c);
    c->OnDisable();
}

void World::AddLive(Component* c) {
    // An index of -1 means not listed; this check prevents a second entry.
    if (c->liveIndex_ >= 0) return;
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    if (c->kind_ != ComponentKind::Plain) {
        auto& list = kindLists_[static_cast<std::size_t>(c->kind_)];
        c->kindSlot_ = static_cast<int>(list.size());
        list.push_back(c);
    }
    if (c->kind_ == ComponentKind::Renderer) {
        rendererIndex_.Add(*static_cast<Renderer*>(c), frame_);
        // From here on, moves of the object are queued for the renderer index.
        c->object_->WatchPose(GameObject::kVisibilityWatcher);
    }
    // Bit k of frameCalls_ selects frameLists_[k]: a value of 5 puts the component in lists 0 and
    // 2.
    for (int k = 0; k < 3; ++k)
        if (c->frameCalls_ & (1 << k)) {
            c->frameSlot_[k] = static_cast<int>(frameLists_[k].size());
            frameLists_[k].push_back(c);
        }
    // Enabling again before Start adds a second entry; RunPendingStarts skips it once started_ is
    // set.
    if (!c->started_) pendingStart_.push_back(c);
}

void World::RemoveLive(Component* c) {
    if (c->liveIndex_ < 0) return;
    // The slot is nulled and not erased, so the indices stored in other components stay right and
    // a running loop loses no place.
    live_[static_cast<std::size_t>(c->liveIndex_)] = nullptr;
    c->liveIndex_ = -1;
    if (c->kindSlot_ >= 0) {
        kindLists_[static_cast<std::size_t>(c->kind_)][static_cast<std::size_t>(c->kindSlot_)] = nullptr;
        c->kindSlot_ = -1;
    }
    if (c->kind_ == ComponentKind::Renderer) rendererIndex_.Remove(*static_cast<Renderer*>(c));
    for (int k = 0; k < 3; ++k)
        if (c->frameSlot_[k] >= 0) {
            frameLists_[k][static_cast<std::size_t>(c->frameSlot_[k])] = nullptr;
            c->frameSlot_[k] = -1;
        }
    liveDirty_ = true;
}

// Closes the gaps in place and rewrites the stored indices: [A, null, B] becomes [A, B], and B's
// index goes from 2 to 1. Must not run inside a loop over these lists, as entries would shift
// under it.
void World::CompactLive() {
    if (!liveDirty_) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r)
        if (Component* c = live_[r]) {
            c->liveIndex_ = static_cast<int>(w);
            live_[w++] = c;
        }
    live_.resize(w);
    for (int k = 0; k < 3; ++k) {
        auto& list = frameLists_[k];
        w = 0;
        for (std::size_t r = 0; r < list.size(); ++r)
            if (Component* c = list[r]) {
                c->frameSlot_[k] = static_cast<int>(w);
                list[w++] = c;
            }
        list.resize(w);
    }
    for (auto& list : kindLists_) {
        w = 0;
        for (std::size_t r = 0; r < list.size(); ++r)
            if (Component* c = list[r]) {
                c->kindSlot_ = static_cast<int>(w);
                list[w++] = c;
            }
        list.resize(w);
    }
    liveDirty_ = false;
}

void World::RunPendingStarts() {
    // Starts may create components that need a Start of their own before the first Update.
    for (int guard = 0; guard < 16 && !pendingStart_.empty(); ++guard) {
        // The swap leaves pendingStart_ free to collect components enabled during these Starts;
        // the next round takes them. After 16 rounds the rest waits for the next call.
        startScratch_.swap(pendingStart_);
        pendingStart_.clear();
        for (std::size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            if (!c) continue;
            // A component disabled before its Start is dropped here; AddLive queues it again when
            // it is next enabled.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
        startScratch_.clear();
    }
}

void World::SetApplicationFocus(bool focused) {
    // The size is read again on each pass, so components enabled by a callback are notified as
    // well.
    for (std::size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->OnApplicationFocus(focused);
    CompactLive();
}

void World::Quit() {
    // Only records the request and notifies the enabled components; nothing is destroyed here.
    quitRequested_ = true;
    for (std::size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->OnApplicationQuit();
    CompactLive();
}

// --- Layers and services -------------------------------------------------------------------------

void World::RegisterPrefab(const Prefab& prefab) {
    if (!FindPrefab(prefab.name)) prefabs_.push_back(&prefab);
}

const Prefab* World::FindPrefab(std::string_view name) const {
    for (const Prefab* p : prefabs_)
        if (p->name == name) return p;
    return nullptr;
}

int World::NameToLayer(std::string_view name) const {
    // Unnamed layers are skipped, so an empty name gives -1 and not the first free layer.
    for (std::size_t i = 0; i < layerNames_.size(); ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& World::LayerToName(int layer) const {
    // Static, so the reference returned for a layer outside 0 to 31 stays valid.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames_[static_cast<std::size_t>(layer)] : none;
}

void World::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t World::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t m = 0;
    for (auto n : names) {
        const int l = NameToLayer(n);
        // Unknown names add no bit. Layers 3 and 5 give 8 | 32 = 40; the unsigned 1u lets layer 31
        // use the top bit.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

void World::SetPhysics(std::unique_ptr<PhysicsHooks> p) {
    // The previous hooks are freed here. Null is accepted by DestroyNow, which checks before
    // calling.
    physics_ = std::move(p);
}

}  // namespace engine
