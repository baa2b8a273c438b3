#pragma once
// The children of a horn group as the player sees them: they stand idle, wave and call while the
// group chants, and jump and cheer for a while after it has heard the horn.

#include <vector>

#include "platform/engine.h"

class ParumbaGroup;

class ParumbaCrowd : public engine::Component {
    BISKOTA_COMPONENT(ParumbaCrowd, engine::Component)
  public:
    ParumbaGroup* group = nullptr;            // on the same object when not set, taken at creation
    std::vector<engine::Animator*> children;  // figure animators: "Idle", "Wave", "Cheer"
    float cheerTime = 5;                      // seconds of cheering

    enum class Mood { Idle, Chanting, Cheering };
    Mood mood() const { return mood_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Show(Mood m);
    Mood mood_ = Mood::Idle;
    bool scored_ = false;
    float cheerLeft_ = 0;
};
