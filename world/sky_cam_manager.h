#pragma once
// Keeps its object's world rotation equal to another object's.

#include "platform/engine.h"

class SkyCamManager : public engine::Component {
    BISKOTA_COMPONENT(SkyCamManager, engine::Component)
  public:
    engine::Ref<engine::GameObject> target;

    void LateUpdate() override;
};
