#pragma once
// A rising smoke trail (the bus exhaust): a line of points that are born at the emitter and drift
// upwards and sideways until they fall off the end.

#include <vector>

#include "platform/engine.h"

class LineRenderSmoke : public engine::Component {
    BISKOTA_COMPONENT(LineRenderSmoke, engine::Component)
  public:
    int numberOfPoints = 10;
    float updateSpeed = 0.25f;  // seconds between trail shifts
    float riseSpeed = 0.25f;
    float spread = 0.2f;
    int currentNumberOfPoints = 2;
    bool allPointsAdded = false;
    std::vector<engine::Vec3> positions;   // world positions; point 0 is at the emitter
    std::vector<engine::Vec3> directions;  // drift velocities, units per second
    float timeSinceUpdate = 0;

    void Start() override;
    void Update() override;

    static void Expose(engine::Exposer& e);

  private:
    engine::Vec3 DriftVector();
    engine::LineRenderer* line_ = nullptr;
};
