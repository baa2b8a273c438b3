/*
 * Measures how much room each wheel has by asking the road networks the same yes-or-no question
 * with different margins: a negative margin narrows the road, a positive one widens it. Watch
 * supplies the networks and resets the figures, and each physics step then updates the running
 * extremes and counts.
 */
#include "content/autopilot/road_keeping_monitor.h"

#include <algorithm>

namespace content::autopilot {

namespace {
constexpr float kClearanceWatched = 0.5f;  // m: closer to the edge than this is measured
}  // namespace

void RoadKeepingMonitor::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("stepsWatched", &RoadKeepingMonitor::stepsWatched, false);
    e.Field("stepsOffRoad", &RoadKeepingMonitor::stepsOffRoad, false);
    e.Field("worstOverrun", &RoadKeepingMonitor::worstOverrun, false);
    e.Field("tightestClearance", &RoadKeepingMonitor::tightestClearance, false);
}

void RoadKeepingMonitor::Watch(std::vector<std::shared_ptr<const map::RoadNetwork>> networks) {
    networks_ = std::move(networks);
    // The wheel pointers are collected only here, so a wheel added later goes unwatched until the
    // next call.
    wheels_ = go().GetComponentsInChildren<vehicle::WheelCollider>(true);
    stepsWatched = stepsOffRoad = 0;
    worstOverrun = 0;
    tightestClearance = kClearanceWatched;
}

bool RoadKeepingMonitor::OnCarriageway(map::Vec2 p, float margin) const {
    for (const auto& n : networks_)
        if (n && n->OnCarriageway(p, margin)) return true;
    return false;
}

void RoadKeepingMonitor::FixedUpdate() {
    // Without networks every tyre would count as off the road, so such steps are not counted at
    // all.
    if (networks_.empty()) return;
    ++stepsWatched;
    bool off = false;
    for (vehicle::WheelCollider* w : wheels_) {
        engine::Vec3 pos;
        engine::Quat rot;
        w->GetWorldPose(pos, rot);
        const map::Vec2 p{pos.x, pos.z};
        if (OnCarriageway(p, -kClearanceWatched)) continue;
        if (OnCarriageway(p, 0)) {
            // Steps down until the narrowed road still holds the tyre, which rounds down: 0.32 m
            // of room fails at 0.45, 0.40 and 0.35 and gives 0.30.
            float clearance = kClearanceWatched - 0.05f;
            while (clearance > 0.0f && !OnCarriageway(p, -clearance)) clearance -= 0.05f;
            tightestClearance = std::min(tightestClearance, std::max(clearance, 0.0f));
            continue;
        }
        tightestClearance = 0;
        off = true;
        // How far beyond the edge, to a tenth of a metre.
        float overrun = 0.1f;
        while (overrun < 5.0f && !OnCarriageway(p, overrun)) overrun += 0.1f;
        // The search rounds up, so 0.23 m beyond the edge gives 0.3, and it gives up at about 5 m.
        worstOverrun = std::max(worstOverrun, overrun);
    }
    if (off) ++stepsOffRoad;
}

}  // namespace content::autopilot
