#pragma once
// The conductor (kernek) of the player's bus: walks down the steps when the door opens and back up
// when it closes, along his own chain of walking waypoints.

#include "platform/engine.h"

class NPCAnimation;
class PassengerWaypoint;

class KernekBehaviour : public engine::Component {
    BISKOTA_COMPONENT(KernekBehaviour, engine::Component)
  public:
    // Clip indices: walking, standing at the foot of the steps, standing inside at the door.
    static constexpr int kClipWalk = 1;
    static constexpr int kClipDown = 3;
    static constexpr int kClipInside = 4;
    static constexpr float kArrived = 0.1f;

    NPCAnimation* anim = nullptr;
    PassengerWaypoint* targetWaypoint = nullptr;  // current goal
    PassengerWaypoint* stairWaypoint = nullptr;   // first goal when getting off
    PassengerWaypoint* doorWaypoint = nullptr;    // first goal when getting back on
    float speed = 2;                              // m/s
    bool canMove = false;
    bool isDown = false;  // walking down (true) or up

    // Bound in the scene data: stops where he is.
    void StopMoving();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Expose(engine::Exposer& e);

  private:
    void SetKernekTurun();
    void SetKernekNaik();
    void PlayClip(int index);
    engine::Vec3 targetRotation_{0.0f};
};
