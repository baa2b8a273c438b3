#pragma once
// Remembers in the settings store which of the tutorial's lessons the player has been through, so
// that each is taught on a first drive and never again: the lessons finished (or, without a finish,
// shown) are marked done in the driving scene's tutorial when it starts.

#include "platform/engine.h"

class TutorialManager;

class TutorialMemory : public engine::Component {
    BISKOTA_COMPONENT(TutorialMemory, engine::Component)
  public:
    static constexpr const char* kKey = "TutorialDone";  // settings store: one bit per lesson
    enum Lesson : int { TrafficLamp = 1, Halte = 2, Bensin = 4, SPBU = 8, Mundur = 16 };

    TutorialManager* tutorial = nullptr;  // on the same object

    void Awake() override;

  private:
    void Remember(int lesson);
};
