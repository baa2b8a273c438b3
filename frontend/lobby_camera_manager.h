#pragma once
// The lobby camera's orbit round the bus on the turntable, following the player's drag gestures:
// each gesture step turns it by at most `sensitivity` degrees about each axis.

#include "platform/engine.h"

class LobbyCameraManager : public engine::Component {
    BISKOTA_COMPONENT(LobbyCameraManager, engine::Component)
  public:
    engine::GameObject* rotationCenter = nullptr;  // the turntable's centre
    float sensitivity = 1;
    bool isX = true;   // orbit about the vertical axis
    bool isY = false;  // tilt up and down

    void OnEnable() override;
    void OnDisable() override;

    // The handler of GestureManager::OnMoving; `delta` has length 1.
    void RotateArround(engine::Vec2 delta);

    static void Expose(engine::Exposer& e);
};
