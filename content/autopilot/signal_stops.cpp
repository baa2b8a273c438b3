#include "content/autopilot/signal_stops.h"

#include <algorithm>
#include <cmath>

#include "road/traffic_lamp.h"

namespace content::autopilot {

namespace {

constexpr const char* kZoneTag = "TrafficLamp";
constexpr float kSampleStep = 0.5f;   // m between the points of the path tested against the zones
constexpr float kStopShort = 1.5f;    // m the nose stays short of a red zone
constexpr float kClearMargin = 0.6f;  // s to spare when the tail must clear a zone before red
constexpr float kHardBraking = 2.5f;  // m/s²: the most the bus brakes for a light that is changing
constexpr float kCreepSpeed = 1.5f;   // m/s: the least speed reckoned with when clearing a zone

}  // namespace

std::vector<SignalStop> FindSignalStops(engine::World& world, const DrivePath& path) {
    std::vector<SignalStop> stops;
    if (path.empty()) return stops;
    for (TrafficLamp* lamp : world.FindObjectsOfType<TrafficLamp>(true)) {
        if (!lamp->collider) continue;
        for (engine::GameObject* zone : lamp->collider->children()) {
            if (!zone->CompareTag(kZoneTag)) continue;
            auto* box = zone->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            const engine::Vec3 half = box->size() * 0.5f;
            const engine::Vec3 c = box->center();
            const engine::Vec3 f = zone->TransformDirection({0, 0, 1});
            const Vec2 along = glm::normalize(Vec2{f.x, f.z});
            // The first stretch of the path inside the zone's footprint, driven its way.
            bool inside = false;
            SignalStop stop;
            for (float s = 0; s <= path.Length(); s += kSampleStep) {
                const Vec2 q = path.At(s);
                const engine::Vec3 local = zone->InverseTransformPoint({q.x, zone->position().y, q.y}) - c;
                const bool in = std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z &&
                                glm::dot(path.DirectionAt(s), along) > 0.7f;
                if (in && !inside) stop.nearS = s;
                if (!in && inside) {
                    stop.farS = s;
                    break;
                }
                inside = in;
                if (in) stop.farS = s;
            }
            if (stop.farS <= stop.nearS && !inside) continue;
            stop.lamp = lamp;
            stop.zone = zone;
            stops.push_back(stop);
        }
    }
    std::sort(stops.begin(), stops.end(),
              [](const SignalStop& a, const SignalStop& b) { return a.nearS < b.nearS; });
    return stops;
}

SignalView ReadSignals(const std::vector<SignalStop>& stops, std::size_t& next, float frontS, float length,
                       float speed, float decel) {
    SignalView view;
    while (next < stops.size() && frontS - length > stops[next].farS) ++next;
    if (next >= stops.size()) return view;
    const SignalStop& stop = stops[next];
    const TrafficLamp* lamp = stop.lamp.get();
    const engine::GameObject* zone = stop.zone.get();
    if (!lamp || !zone) return view;
    if (frontS <= stop.farS) view.stop = &stop;
    const float v = std::max(speed, 0.0f);
    const float gap = stop.nearS - kStopShort - frontS;  // to the place to stop at
    const bool red = zone->activeInHierarchy();
    bool stopHere = false;
    if (red) {
        // Wait for green, even when the nose got into the zone: leaving it while red is the offence.
        stopHere = frontS < stop.farS + 0.5f;
    } else if (lamp->isCountDown && lamp->canCount) {
        // The change comes at one of the next ticks: `lightDuration` − 1 seconds is the least left.
        const float toRed = lamp->lightDuration - 1.0f;
        const float toClear = (stop.farS + 0.5f - (frontS - length)) / std::max(v, kCreepSpeed);
        const bool clears = toClear + kClearMargin < toRed;
        const bool canStop = gap > 0 && gap >= v * v / (2 * kHardBraking);
        stopHere = !clears && canStop;
    }
    if (!stopHere) return view;
    view.waiting = true;
    view.limit = std::sqrt(2 * std::max(decel, 0.1f) * std::max(gap, 0.0f));
    return view;
}

}  // namespace content::autopilot
