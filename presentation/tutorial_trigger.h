#pragma once
// A trigger volume that sets off a lesson when a body with its tag enters.

#include <string>

#include "platform/engine.h"

class TutorialTrigger : public engine::Component {
    BISKOTA_COMPONENT(TutorialTrigger, engine::Component)
  public:
    engine::SceneEvent OnTrigger{"TutorialTrigger.OnTrigger"};
    std::string triggerTag;

    void OnTriggerEnter(engine::Collider& other) override;
    static void Expose(engine::Exposer& e);
};
