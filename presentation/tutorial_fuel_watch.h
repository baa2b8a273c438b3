#pragma once
// Starts the tutorial's low-fuel lesson once the player's bus runs low (a share of a full tank).

#include "platform/engine.h"

class TutorialManager;

class TutorialFuelWatch : public engine::Component {
    BISKOTA_COMPONENT(TutorialFuelWatch, engine::Component)
  public:
    TutorialManager* tutorial = nullptr;
    float lowShare = 0.2f;  // of the bus's full tank

    void Update() override;
    static void Expose(engine::Exposer& e);
};
