#pragma once
// Small components that turn engine moments into scene-wired event lists, and one that switches its
// own object off: TreeContainer (the HUD's tree button shows or hides a group of trees),
// VisibilityBehaviour (seen by a camera or not), EnabledBehaviour, DisabledBehaviour and
// DisablingObject.

#include "platform/engine.h"

class TreeContainer : public engine::Component {
    BISKOTA_COMPONENT(TreeContainer, engine::Component)
  public:
    engine::GameObject* container = nullptr;  // the object holding the trees

    // Flips the container's active state.
    void Toggle();

    void OnEnable() override;
    void OnDisable() override;

    static void Expose(engine::Exposer& e);
};

// On an object with a renderer: raised when it becomes visible to some camera, and when no camera
// sees it any more.
class VisibilityBehaviour : public engine::Component {
    BISKOTA_COMPONENT(VisibilityBehaviour, engine::Component)
  public:
    engine::SceneEvent OnVisible{"VisibilityBehaviour.OnVisible"};
    engine::SceneEvent OnInvisible{"VisibilityBehaviour.OnInvisible"};

    void OnBecameVisible() override { OnVisible.InvokeFrom(&go()); }
    void OnBecameInvisible() override { OnInvisible.InvokeFrom(&go()); }
};

class EnabledBehaviour : public engine::Component {
    BISKOTA_COMPONENT(EnabledBehaviour, engine::Component)
  public:
    engine::SceneEvent onEnabled{"EnabledBehaviour.onEnabled"};
    void OnEnable() override { onEnabled.InvokeFrom(&go()); }
};

class DisabledBehaviour : public engine::Component {
    BISKOTA_COMPONENT(DisabledBehaviour, engine::Component)
  public:
    engine::SceneEvent onDisabled{"DisabledBehaviour.onDisabled"};
    void OnDisable() override { onDisabled.InvokeFrom(&go()); }
};

class DisablingObject : public engine::Component {
    BISKOTA_COMPONENT(DisablingObject, engine::Component)
  public:
    // Deactivates the own object (for scene events and animations).
    void Disable() { go().SetActive(false); }

    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        e.Op("Disable", &DisablingObject::Disable);
    }
};
