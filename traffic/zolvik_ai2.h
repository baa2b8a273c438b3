#pragma once
// A vehicle moved without physics toward one waypoint: each physics step it turns toward `wp` at a
// rate that follows the sine of the bearing (at most `maxSteerAngle` degrees per second, with the
// waypoint straight to the side) and moves `speed` metres per second along its heading. The
// waypoint is never advanced.

#include "platform/engine.h"

class Waypoint;

class ZolvikAI2 : public engine::Component {
    BISKOTA_COMPONENT(ZolvikAI2, engine::Component)
  public:
    Waypoint* wp = nullptr;
    float maxSteerAngle = 45;  // degrees
    float speed = 2;           // m/s
    float newsteer = 0;        // the last turn value, degrees per second (negative: to the left)

    static constexpr float kMaxStep = 1;  // m moved in one physics step at most

    static void Expose(engine::Exposer& e);
    void FixedUpdate() override;
};
