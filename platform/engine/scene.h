#pragma once
// Scenes: named groups of root objects, assembled by content code.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/build_steps.h"
#include "platform/engine/event.h"

namespace engine {

class GameObject;
class World;
class Scene;

// Builds a scene's objects; scene data means the values such a builder sets.
using SceneBuilder = std::function<void(World&, Scene&)>;
// Builds a scene a piece at a time (see BuildSteps): added in the background, the scene takes one
// piece per frame; loaded at once, all of them.
using StagedSceneBuilder = std::function<BuildSteps(World&, Scene&)>;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

  private:
    friend class World;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    bool unloading_ = false;
    // Built or taken down a piece per frame: its components wait for their Start until the whole
    // scene is in place, so that every one of them is awake before the first starts.
    bool staged_ = false;
    std::vector<GameObject*> roots_;
};

// How a background load or unload goes: all of it in one frame, or a piece per frame (a staged
// scene's pieces; an unload some hundred objects a frame) so that no frame takes much longer than
// the others.
enum class ScenePace { AtOnce, Spread };

// Progress of a background scene load or unload.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Runs when the operation completes (at once if it already has).
    void OnCompleted(std::function<void()> f);

  private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
    std::vector<std::function<void()>> completed_;
};

}  // namespace engine
