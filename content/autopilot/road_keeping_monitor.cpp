#include "content/autopilot/road_keeping_monitor.h"

namespace content::autopilot {

void RoadKeepingMonitor::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("stepsWatched", &RoadKeepingMonitor::stepsWatched, false);
    e.Field("stepsOffRoad", &RoadKeepingMonitor::stepsOffRoad, false);
    e.Field("worstOverrun", &RoadKeepingMonitor::worstOverrun, false);
}

void RoadKeepingMonitor::Watch(std::shared_ptr<const map::RoadNetwork> network) {
    network_ = std::move(network);
    wheels_ = go().GetComponentsInChildren<vehicle::WheelCollider>(true);
    stepsWatched = stepsOffRoad = 0;
    worstOverrun = 0;
}

void RoadKeepingMonitor::FixedUpdate() {
    if (!network_) return;
    ++stepsWatched;
    bool off = false;
    for (vehicle::WheelCollider* w : wheels_) {
        engine::Vec3 pos;
        engine::Quat rot;
        w->GetWorldPose(pos, rot);
        const map::Vec2 p{pos.x, pos.z};
        if (network_->OnCarriageway(p)) continue;
        off = true;
        // How far beyond the edge, to a tenth of a metre.
        float overrun = 0.1f;
        while (overrun < 5.0f && !network_->OnCarriageway(p, overrun)) overrun += 0.1f;
        worstOverrun = std::max(worstOverrun, overrun);
    }
    if (off) ++stepsOffRoad;
}

}  // namespace content::autopilot
