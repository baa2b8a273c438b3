#pragma once
// A distance switch on a drawn object: while the object is in view it tests once a second how far
// the main camera is, shows `obj` and raises OnNear when nearer than `threshold`, and hides `obj`
// and raises OnFar otherwise. Out of view it keeps the state of its last test.

#include "platform/engine.h"

class CheckDistance : public engine::Component {
    BISKOTA_COMPONENT(CheckDistance, engine::Component)
  public:
    float threshold = 100;
    engine::GameObject* obj = nullptr;
    bool showGizmos = false;
    engine::SceneEvent OnNear{"CheckDistance.OnNear"};
    engine::SceneEvent OnFar{"CheckDistance.OnFar"};

    void Check();

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    static void Expose(engine::Exposer& e);

    engine::GameObject* camera() const { return cam_; }

  private:
    engine::GameObject* cam_ = nullptr;  // the viewer, taken on the first frame
};
