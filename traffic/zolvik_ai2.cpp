#include "traffic/zolvik_ai2.h"

#include <algorithm>
#include <cmath>

#include "traffic/waypoint.h"

void ZolvikAI2::FixedUpdate() {
    // Without a waypoint the vehicle stands.
    if (!wp) return;
    const float dt = world().fixedDeltaTime();
    const engine::Vec3 p = go().InverseTransformPoint(wp->go().position());
    const float distance = glm::length(p);
    if (distance > 1e-4f) {
        newsteer = p.x / distance * maxSteerAngle;
        // Turn about the up axis toward the waypoint's bearing, by at most |newsteer| × dt degrees.
        const float bearing = glm::degrees(std::atan2(p.x, p.z));
        const float limit = std::fabs(newsteer) * dt;
        const float turn = std::clamp(bearing, -limit, limit);
        go().SetRotation(glm::angleAxis(glm::radians(turn), go().up()) * go().rotation());
    }
    const float step = std::min(speed * dt, kMaxStep);
    go().SetPosition(go().position() + go().forward() * step);
}

void ZolvikAI2::Expose(engine::Exposer& e) {
    e.Field("maxSteerAngle", &ZolvikAI2::maxSteerAngle);
    e.Field("speed", &ZolvikAI2::speed);
    e.Field("newsteer", &ZolvikAI2::newsteer, false);
}
