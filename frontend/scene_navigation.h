#pragma once
// The scene-change buttons: show the publisher's interstitial, then open the named scene in place of
// all open scenes.

#include <string>

#include "platform/engine.h"

class SceneNavigation : public engine::Component {
    BISKOTA_COMPONENT(SceneNavigation, engine::Component)
  public:
    void LoadScene(std::string sceneName);
    static void Expose(engine::Exposer& e);
};
