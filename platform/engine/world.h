#pragma once
// The world: every scene object, the frame loop with its fixed physics step, time, delayed calls,
// routines, scenes, layers, the random generator and the services that components reach.
//
// One frame (Step):
//   poll input → fixed steps (FixedUpdate on all, physics step, trigger and collision callbacks,
//   routines waiting for the physics step) → Update → delayed calls due → routines resumed →
//   LateUpdate → visibility callbacks → render → end-of-frame routines → deferred destroys →
//   background scene work.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/renderer_index.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

namespace engine {

class Component;
class Camera;
struct RenderSettings;
struct ViewVolume;

// The physics engine behind the seam; installed by the physics module.
class PhysicsHooks {
  public:
    virtual ~PhysicsHooks() = default;
    // One fixed step: advance the simulation and dispatch trigger / collision callbacks after it.
    virtual void Step(float dt) = 0;
    // An object became active / inactive in the hierarchy, or is being destroyed.
    virtual void OnActivated(GameObject&) {}
    virtual void OnDeactivated(GameObject&) {}
    virtual void OnDestroying(GameObject&) {}
};

// Called once per frame between the visibility callbacks and the end-of-frame routines.
using RenderHook = std::function<void(World&)>;

// A prefab: a function that assembles an object (with children and components) in a world.
struct Prefab {
    std::string name;
    std::function<GameObject*(World&)> build;
};

class World : public RoutineClock {
  public:
    explicit World(std::uint64_t seed = 1);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Objects ---------------------------------------------------------------------------------
    // New objects go into the scene being built, else the active scene.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vec3& pos, const Quat& rot,
                            GameObject* parent = nullptr);
    // Takes effect at the end of the frame: OnDisable (if enabled), then OnDestroy, children too.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    // Destroys at once (for tests and teardown).
    void DestroyImmediate(GameObject* obj);
    // Active objects only, in any loaded scene.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Every live object (roots and children), in creation order.
    const std::vector<GameObject*>& allObjects() const { return objects_; }
    // The first live, active component whose class (or a base) has this registered name.
    Component* FindComponentByClass(std::string_view className, bool includeInactive = false) const;

    // --- Frame loop ------------------------------------------------------------------------------
    // Runs one frame of `realDt` unscaled seconds.
    void Step(float realDt);
    // Runs frames of `frameDt` until `seconds` of unscaled time have passed.
    void Advance(float seconds, float frameDt = 1.0f / 60.0f);
    void SetApplicationFocus(bool focused);
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // --- Time ------------------------------------------------------------------------------------
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float deltaTime() const { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    std::uint64_t frameCount() const { return frame_; }
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep() const { return inFixed_; }

    // RoutineClock.
    double Now() const override { return time_; }
    double RealNow() const override { return unscaledTime_; }
    std::uint64_t Frame() const override { return frame_; }

    // --- Scenes ----------------------------------------------------------------------------------
    // The build list: scenes in registration order, indices from 0.
    int RegisterScene(const std::string& name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(buildList_.size()); }
    const std::string& SceneNameAt(int buildIndex) const;
    int SceneIndex(std::string_view name) const;  // -1 when not in the build list
    // Replaces every open scene (survivors stay) at the end of the current frame; false if unknown.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Replaces at once (start-up, tests).
    bool LoadSceneNow(std::string_view name);
    // Adds a scene in the background: it completes over the next frames. Null if unknown.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, int frames = 3);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    Scene* GetScene(std::string_view name) const;  // a loaded scene
    Scene* activeScene() const { return active_; }
    bool SetActiveScene(Scene* s);
    std::vector<Scene*> loadedScenes() const;
    // Moves a root object (and its children) into the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* obj);
    Scene* persistentScene() const { return persistent_.get(); }
    // Raised after a scene has been loaded (name of the scene).
    std::vector<std::function<void(Scene&)>> sceneLoaded;

    // --- Prefabs by name (arguments of operations called from the console) ----------------------
    // The prefab must outlive the world (scene data or a program constant); a second of the same
    // name is not added.
    void RegisterPrefab(const Prefab& prefab);
    const Prefab* FindPrefab(std::string_view name) const;
    const std::vector<const Prefab*>& prefabs() const { return prefabs_; }

    // --- Layers ----------------------------------------------------------------------------------
    int NameToLayer(std::string_view name) const;  // -1 when unnamed
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    // --- Services --------------------------------------------------------------------------------
    Random& random() { return random_; }
    Input& input() { return input_; }
    RenderSettings& renderSettings() { return *render_; }
    PhysicsHooks* physics() const { return physics_.get(); }
    void SetPhysics(std::unique_ptr<PhysicsHooks> p);
    void SetRenderHook(RenderHook h) { renderHook_ = std::move(h); }
    int screenWidth = 1280;
    int screenHeight = 720;
    // Any extra service an app installs (audio, stores ...), keyed by type.
    template <class T>
    T* service() const;
    template <class T>
    void SetService(T* s);

    // Components with an enabled slot (for the renderer and tools); may contain nulls.
    const std::vector<Component*>& liveComponents() const { return live_; }
    // The enabled components of one kind (cameras, renderers, lights ...), in enabling order; may
    // contain nulls. Kept as components are enabled and disabled.
    const std::vector<Component*>& liveOfKind(ComponentKind kind) const {
        return kindLists_[static_cast<std::size_t>(kind)];
    }
    // The enabled renderers by place, brought up to date with what moved since the last look.
    const RendererIndex& rendererIndex() const;
    // A renderer's bounds changed (a new mesh): the index files it again.
    void RendererResized(Renderer& r) { rendererIndex_.Moved(r, frame_); }
    // Whether a world-space sphere is in the view of any camera of the last visibility pass.
    bool SeenInLastPass(const Vec3& centre, float radius) const;

    // The objects watched by `watcher` whose world pose changed since the last call, each once, with
    // their world poses worked out.
    template <class F>
    void TakeMoved(GameObject::PoseWatcher watcher, F&& visit);

  private:
    friend class GameObject;
    friend class Component;

    struct InvokeEntry {
        Component* target;
        const OpEntry* op;
        std::string name;
        double due;
        float rate;  // < 0: once
        std::uint64_t seq;
        bool cancelled;
    };
    struct RoutineEntry {  // one top-level routine
        RoutineId id;
        Component* owner;
        std::string name;  // when started by name
        Routine::Handle top;
        std::unique_ptr<RoutineState> state;
        bool running = false;
        bool killed = false;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
        bool unload;
    };

    // Lifecycle plumbing.
    void Register(GameObject* obj);
    void OnComponentAttached(Component* c);
    void ActivateComponent(Component* c);    // Awake if needed, then OnEnable if enabled
    void DeactivateComponent(Component* c);  // OnDisable if enabled
    void AddLive(Component* c);
    void RemoveLive(Component* c);
    void CompactLive();
    void RunPendingStarts();
    void FixedPhase();
    void RunInvokes();
    void ResumeRoutines(WaitKind phase);
    void Resume(RoutineEntry& e);
    void StopRoutinesOf(Component* c);
    void Kill(RoutineEntry& e);
    void VisibilityPass();
    void CancelInvokesOf(Component* c);
    void RunDeferredDestroys();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void ProcessSceneWork();
    void BuildScene(Scene& s);
    void UnloadSceneNow(Scene& s);
    void ReplaceScenes(const std::string& name);
    Scene* AttachNewRoot(GameObject* obj);

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objects_;
    std::vector<Component*> live_;
    // The enabled components that override Update, LateUpdate and FixedUpdate, in enabling order.
    std::vector<Component*> frameLists_[3];
    std::vector<Component*> kindLists_[static_cast<std::size_t>(ComponentKind::Count)];
    void QueueMoved(GameObject* obj);
    void DropMoved(GameObject* obj);
    void DropVisibilityListener(Component* c);
    // The objects with a component that overrides OnBecameVisible or OnBecameInvisible: only their
    // renderers need the visibility pass.
    std::vector<GameObject*> visibilityObjects_;
    static std::size_t WatcherSlot(GameObject::PoseWatcher w) {
        return w == GameObject::kPhysicsWatcher ? 0 : 1;
    }
    std::vector<GameObject*> moved_[2];
    void RefreshRendererIndex();
    RendererIndex rendererIndex_;
    bool liveDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;

    std::vector<InvokeEntry> invokes_;
    std::vector<std::size_t> invokeScratch_;
    std::vector<ViewVolume> cameraScratch_;  // the cameras of the last visibility pass
    std::uint64_t invokeSeq_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t nextRoutineId_ = 1;

    std::vector<std::pair<std::string, SceneBuilder>> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<PendingLoad> pendingLoads_;
    std::string pendingReplace_;

    std::array<std::string, 32> layerNames_;
    Random random_;
    Input input_;
    std::unique_ptr<RenderSettings> render_;
    std::unique_ptr<PhysicsHooks> physics_;
    RenderHook renderHook_;
    std::vector<std::pair<const void*, void*>> services_;

    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f, timeScale_ = 1;
    std::uint64_t frame_ = 0;
    std::uint64_t nextObjectId_ = 1;
    bool inFixed_ = false;
    bool quitRequested_ = false;
    std::vector<const Prefab*> prefabs_;
    bool tearingDown_ = false;
    int maxFixedStepsPerFrame_ = 8;

    template <class T>
    static const void* ServiceKey() {
        static const char key = 0;
        return &key;
    }
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (auto* o : objects_)
        if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
            if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto* o : objects_)
        if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
            for (auto* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}

template <class F>
void World::TakeMoved(GameObject::PoseWatcher watcher, F&& visit) {
    auto& list = moved_[WatcherSlot(watcher)];
    // By index: a visit may move another watched object.
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject* o = list[i];
        o->poseQueued_ &= static_cast<std::uint8_t>(~watcher);
        o->UpdatePose();
        visit(*o);
    }
    list.clear();
}

template <class T>
T* World::service() const {
    for (auto& [k, v] : services_)
        if (k == ServiceKey<T>()) return static_cast<T*>(v);
    return nullptr;
}

template <class T>
void World::SetService(T* s) {
    for (auto& [k, v] : services_)
        if (k == ServiceKey<T>()) {
            v = s;
            return;
        }
    services_.emplace_back(ServiceKey<T>(), s);
}

}  // namespace engine
