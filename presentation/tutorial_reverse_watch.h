#pragma once
// Starts the tutorial's reversing lesson the first time the player puts the bus's gear on R (the
// maps have no dead ends to teach it at): the lesson explains backing up with the gear lever and the
// brake lifted above the dimming.

#include "platform/engine.h"

class TutorialManager;

class TutorialReverseWatch : public engine::Component {
    BISKOTA_COMPONENT(TutorialReverseWatch, engine::Component)
  public:
    TutorialManager* tutorial = nullptr;

    void OnEnable() override;
    void Update() override;

  private:
    bool wasReverse_ = false;
};
