#pragma once
// A vehicle's drawn wheels where its wheel physics puts them: height on the springs, steering and
// rolling angle.

#include <array>

#include "platform/engine.h"

namespace vehicle {
class CarController;
}

namespace models {

class WheelPoses : public engine::Component {
    BISKOTA_COMPONENT(WheelPoses, engine::Component)
  public:
    vehicle::CarController* car = nullptr;
    // Front left, front right, rear left, rear right (the car's wheel order).
    std::array<engine::GameObject*, 4> visuals{};

    void LateUpdate() override;
};

}  // namespace models
