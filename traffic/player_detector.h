#pragma once
// A trigger volume that reports the player's bus (a collider tagged "Player") entering and leaving.

#include <string>

#include "platform/engine.h"

class PlayerDetector : public engine::Component {
    BISKOTA_COMPONENT(PlayerDetector, engine::Component)
  public:
    engine::SceneEvent OnPlayerEnter{"PlayerDetector.OnPlayerEnter"};
    engine::SceneEvent OnPlayerExit{"PlayerDetector.OnPlayerExit"};
    bool showGizmos = true;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Writes the text to the log (for wiring to scene events).
    void DebugLog(std::string text);

    static void Expose(engine::Exposer& e);
};
