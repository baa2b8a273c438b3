// Scenes: the build list, replacing loads, background loads and unloads, survivors.
#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

// Turns requests to load and unload scenes into work done at one point of the frame. LoadScene
// stores a name and the async calls queue entries; ProcessSceneWork then does the work, a pending
// replacement ahead of the queue, while LoadSceneNow replaces at once. Builds in one go and builds
// in pieces both end in FinishLoad, and both kinds of unload end in RetireScene, which frees the
// scene by taking it out of scenes_. A callback given to OnCompleted after the operation is done
// runs immediately.
void AsyncOperation::OnCompleted(std::function<void()> f) {
    if (done_)
        f();
    else
        completed_.push_back(std::move(f));
}

int World::RegisterScene(const std::string& name, SceneBuilder builder) {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) {
            // A name keeps its index when registered again, and the fresh entry drops both old
            // builders: registering a, b, a returns 0, 1, 0.
            buildList_[i] = SceneEntry{name, std::move(builder), {}};
            return static_cast<int>(i);
        }
    buildList_.push_back(SceneEntry{name, std::move(builder), {}});
    return static_cast<int>(buildList_.size() - 1);
}

int World::RegisterStagedScene(const std::string& name, StagedSceneBuilder builder) {
    const int i = RegisterScene(name, SceneBuilder{});
    buildList_[static_cast<std::size_t>(i)].staged = std::move(builder);
    return i;
}

const std::string& World::SceneNameAt(int i) const {
    static const std::string none;
    return i >= 0 && i < SceneCount() ? buildList_[static_cast<std::size_t>(i)].name : none;
}

int World::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

Scene* World::GetScene(std::string_view name) const {
    // A scene still being built or already marked for unloading is passed over, so a second unload
    // request cannot pick the same scene.
    for (auto& s : scenes_)
        if (s->name() == name && s->loaded_ && !s->unloading_) return s.get();
    return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

bool World::SetActiveScene(Scene* s) {
    if (!s || !s->loaded_) return false;
    active_ = s;
    return true;
}

bool World::LoadScene(std::string_view name) {
    if (SceneIndex(name) < 0) {
        log::Error("Scene '{}' is not in the build list", name);
        return false;
    }
    // Only the last request before ProcessSceneWork counts, since each overwrites the name.
    pendingReplace_ = std::string(name);
    return true;
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        log::Error("Scene index {} is not in the build list", buildIndex);
        return false;
    }
    return LoadScene(SceneNameAt(buildIndex));
}

bool World::LoadSceneNow(std::string_view name) {
    if (SceneIndex(name) < 0) {
        log::Error("Scene '{}' is not in the build list", name);
        return false;
    }
    ReplaceScenes(std::string(name));
    return true;
}

void World::ReplaceScenes(const std::string& name) {
    // Pending background work on the old scenes is dropped.
    for (auto& p : pendingLoads_) {
        // Lets a caller that polls the operation stop waiting for work that will not come.
        p->op->done_ = true;
        p->op->progress_ = 1;
    }
    pendingLoads_.clear();
    // Copied first, because UnloadSceneNow erases from scenes_ and would upset a loop over it.
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (Scene* s : old) UnloadSceneNow(*s);
    active_ = nullptr;
    scenes_.push_back(std::make_unique<Scene>(name, SceneIndex(name)));
    Scene& s = *scenes_.back();
    // Set directly, so the builder already sees the new scene as active; SetActiveScene would
    // refuse it before loaded_ is set.
    active_ = &s;
    BuildScene(s);
}

void World::BuildScene(Scene& s) {
    Scene* prev = building_;
    building_ = &s;
    const int idx = SceneIndex(s.name());
    if (idx >= 0) {
        const SceneEntry& entry = buildList_[static_cast<std::size_t>(idx)];
        if (entry.staged)
            entry.staged(*this, s).RunToEnd();
        else if (entry.builder)
            entry.builder(*this, s);
    }
    building_ = prev;
    FinishLoad(s);
}

void World::FinishLoad(Scene& s) {
    // Both flags change before the loop below, which holds back components whose scene is still
    // staged_. With A from this scene, an empty reference and B from another staged scene, A moves
    // to pendingStart_, B to slot 0, and one entry stays.
    s.loaded_ = true;
    s.staged_ = false;
    // The components held back while the scene was built piece by piece start from the next frame.
    std::size_t kept = 0;
    for (Ref<Component>& r : heldStarts_) {
        Component* c = r.get();
        if (!c) continue;
        if (c->object_->scene_ && c->object_->scene_->staged_)
            heldStarts_[kept++] = std::move(r);
        else
            pendingStart_.push_back(c);
    }
    heldStarts_.resize(kept);
    log::Info("scene loaded: {}", s.name());
    // Copied, so a callback may add or remove handlers without disturbing this loop.
    auto callbacks = sceneLoaded;
    for (auto& f : callbacks) f(s);
}

void World::UnloadSceneNow(Scene& s) {
    s.unloading_ = true;
    while (!s.roots_.empty()) DestroyNow(s.roots_.back());
    RetireScene(s);
}

void World::RetireScene(Scene& s) {
    s.loaded_ = false;
    if (active_ == &s) active_ = nullptr;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->get() == &s) {
            // Frees the scene, so s must not be used from here on.
            scenes_.erase(it);
            break;
        }
    // If the active scene went, the first remaining loaded scene takes over; with none, active_
    // stays null.
    if (!active_) {
        for (auto& sc : scenes_)
            if (sc->loaded_) {
                active_ = sc.get();
                break;
            }
    }
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, int frames, ScenePace pace) {
    if (SceneIndex(name) < 0) {
        log::Error("Scene '{}' is not in the build list", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back(
        std::make_unique<PendingLoad>(PendingLoad{std::string(name), op, std::max(1, frames), false, pace}));
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string_view name, ScenePace pace) {
    Scene* s = GetScene(name);
    if (!s) {
        log::Error("Scene '{}' is not loaded", name);
        return nullptr;
    }
    // Marked at the request, so GetScene stops returning it at once and the later work can find it
    // by name and flag.
    s->unloading_ = true;
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back(std::make_unique<PendingLoad>(PendingLoad{std::string(name), op, 1, true, pace}));
    return op;
}

void World::ProcessSceneWork() {
    if (!pendingReplace_.empty()) {
        std::string name;
        // Emptied before the build, so a LoadScene made during it is kept for the next frame.
        name.swap(pendingReplace_);
        ReplaceScenes(name);
        return;
    }
    if (pendingLoads_.empty()) return;
    // Background work advances one frame at a time, in request order; completions run after. Of the
    // loads and unloads that go a piece per frame, only the oldest takes its piece in a frame.
    std::vector<std::shared_ptr<AsyncOperation>> completed;
    bool pieceTaken = false;
    for (std::size_t i = 0; i < pendingLoads_.size();) {
        // Held by pointer: the work below may add requests.
        PendingLoad& p = *pendingLoads_[i];
        if (p.framesLeft > 0) --p.framesLeft;
        if (p.framesLeft > 0) {
            // For frames = 3, starting from 0, progress goes to 0.3 (0.9 / 3), then 0.75 (plus 0.9
            // / 2); the third pass does the work.
            p.op->progress_ = std::min(0.9f, p.op->progress_ + 0.9f / static_cast<float>(p.framesLeft + 1));
            ++i;
            continue;
        }
        const int idx = SceneIndex(p.name);
        const bool staged = p.unload || (idx >= 0 && buildList_[static_cast<std::size_t>(idx)].staged);
        bool finished = true;
        // A load without a staged builder cannot be split, so it is built in one go even at the
        // Spread pace.
        if (p.pace == ScenePace::Spread && staged) {
            if (pieceTaken) {
                ++i;
                continue;
            }
            pieceTaken = true;
            finished = p.unload ? AdvanceUnload(p) : AdvanceLoad(p);
        } else if (p.unload) {
            for (auto& sc : scenes_)
                if (sc->name() == p.name && sc->unloading_) {
                    // The break must follow, as the unload has erased the element the loop stands
                    // on.
                    UnloadSceneNow(*sc);
                    break;
                }
        } else {
            scenes_.push_back(std::make_unique<Scene>(p.name, idx));
            BuildScene(*scenes_.back());
        }
        if (!finished) {
            ++i;
            continue;
        }
        std::shared_ptr<AsyncOperation> op = std::move(p.op);
        pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(i));
        op->progress_ = 1;
        op->done_ = true;
        completed.push_back(std::move(op));
    }
    for (auto& op : completed) {
        // done_ is already true, so OnCompleted called from a callback runs its function directly
        // instead of growing this list.
        auto callbacks = std::move(op->completed_);
        for (auto& f : callbacks) f();
    }
}

bool World::AdvanceLoad(PendingLoad& p) {
    Scene* prev = building_;
    if (!p.scene) {
        scenes_.push_back(std::make_unique<Scene>(p.name, SceneIndex(p.name)));
        p.scene = scenes_.back().get();
        p.scene->staged_ = true;
        building_ = p.scene;
        p.steps = buildList_[static_cast<std::size_t>(SceneIndex(p.name))].staged(*this, *p.scene);
    }
    building_ = p.scene;
    const bool more = p.steps.Next();
    building_ = prev;
    if (more) {
        p.op->progress_ += (0.9f - p.op->progress_) * 0.05f;  // how many pieces are left is not known
        return false;
    }
    p.steps = {};
    FinishLoad(*p.scene);
    return true;
}

bool World::AdvanceUnload(PendingLoad& p) {
    if (!p.scene)
        for (auto& sc : scenes_)
            if (sc->name() == p.name && sc->unloading_) {
                p.scene = sc.get();
                break;
            }
    if (!p.scene) return true;
    // The budget is at least 1, so a setting of 0 or less still makes headway.
    Scene& s = *p.scene;
    // The last objects first: what a builder made last stands on what it made first.
    for (int budget = std::max(1, unloadObjectsPerFrame); budget > 0 && !s.roots_.empty();)
        budget -= DestroySome(s.roots_.back(), budget);
    CompactDestroyed();
    if (!s.roots_.empty()) {
        // From 0 this gives 0.09, then 0.171: it nears 0.9, and only completion sets 1.
        p.op->progress_ += (0.9f - p.op->progress_) * 0.1f;
        return false;
    }
    RetireScene(s);
    return true;
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves, even when obj is a child. Leaving the old scene's roots_ is what keeps
    // it out of the unload, and each descendant needs its own scene_ updated.
    GameObject* root = obj->root();
    if (root->scene_ == persistent_.get()) return;
    if (root->scene_) std::erase(root->scene_->roots_, root);
    persistent_->roots_.push_back(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = persistent_.get();
        for (auto* ch : o->children_) stack.push_back(ch);
    }
}

}  // namespace engine
