#pragma once
// Spins a visible wheel of a raycasting AI car in step with the car's speed: `rotation` degrees per
// frame per unit of speed while the car may move.

#include "platform/engine.h"

class SimpleAI;

class AIWheel : public engine::Component {
    BISKOTA_COMPONENT(AIWheel, engine::Component)
  public:
    SimpleAI* ai = nullptr;
    engine::Vec3 rotation{0.0f};

    void Awake() override;
    void Update() override;
};
