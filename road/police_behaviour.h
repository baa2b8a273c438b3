#pragma once
// The police officer of the ticket scene: walks to the bus's driver when the scene is shown and
// stands at the window while the fine is asked.

#include "platform/engine.h"

class NPCAnimation;

class PoliceBehaviour : public engine::Component {
    BISKOTA_COMPONENT(PoliceBehaviour, engine::Component)
  public:
    static constexpr int kStandClip = 0;
    static constexpr int kWalkClip = 1;
    static constexpr float kArrived = 0.1f;

    // The figure's clip player (clip 0 standing at the window, 1 walking); taken at creation from the
    // same figure when not set.
    NPCAnimation* anim = nullptr;
    engine::GameObject* target = nullptr;  // where the officer walks (the driver's place)
    float speed = 2;                       // step length per frame (not scaled by frame time)
    bool canMove = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    int clip() const { return clip_; }
    // Where the officer stands when the scene is shown (its local position at creation).
    engine::Vec3 home{0};

    static void Expose(engine::Exposer& e);

  private:
    void Play(int index);
    engine::Vec3 targetRotation{0};
    int clip_ = -1;
};
