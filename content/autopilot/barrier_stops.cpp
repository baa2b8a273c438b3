#include "content/autopilot/barrier_stops.h"

#include <algorithm>
#include <cmath>

#include "road/toll_gate.h"
#include "road/train_gate.h"

namespace content::autopilot {

namespace {

constexpr float kSampleStep = 0.5f;   // m between the points of the path tested against a barrier
constexpr float kStopShort = 1.5f;    // m the nose stays short of a closed barrier
constexpr float kHardBraking = 2.5f;  // m/s²: the most the bus brakes for a crossing that starts closing
constexpr float kLaneMargin = 0.3f;   // m beside a barrier's arm still counted as under it
constexpr float kLookAround = 40.0f;  // m: path points farther than this from a barrier are not tested
constexpr float kTollClear = 1.0f;    // m past a toll barrier's line where the tail is clear of it
constexpr float kRailsMargin = 1.0f;  // m beyond the far side of the rails

// Where the path first goes through the barrier body `bar` (its local x across the lane, `halfWidth`
// either side of its position) travelling along `travel`; negative when it never does.
float LineCrossing(const DrivePath& path, const engine::GameObject& bar, float halfWidth,
                   engine::Vec3 travel) {
    const engine::Vec3 p = bar.position();
    const Vec2 at{p.x, p.z};
    const engine::Vec3 r = bar.rotation() * engine::kRight;
    const Vec2 across = glm::normalize(Vec2{r.x, r.z});
    const Vec2 along = glm::normalize(Vec2{travel.x, travel.z});
    float before = 0;
    bool had = false;
    for (float s = 0; s <= path.Length(); s += kSampleStep) {
        const Vec2 d = path.At(s) - at;
        if (glm::dot(d, d) > kLookAround * kLookAround) {
            had = false;
            continue;
        }
        const float a = glm::dot(d, along);
        const bool under = std::fabs(glm::dot(d, across)) <= halfWidth + kLaneMargin &&
                           glm::dot(path.DirectionAt(s), along) > 0.7f;
        if (under && had && before < 0 && a >= 0) return s - kSampleStep * a / std::max(a - before, 1e-4f);
        before = a;
        had = under;
    }
    return -1;
}

float HalfWidth(const engine::GameObject& bar) {
    const auto* box = bar.GetComponent<engine::BoxCollider>();
    return box ? box->size().x * 0.5f : 1.5f;
}

}  // namespace

std::vector<BarrierStop> FindBarrierStops(engine::World& world, const DrivePath& path) {
    std::vector<BarrierStop> stops;
    if (path.empty()) return stops;
    for (TrainGate* crossing : world.FindObjectsOfType<TrainGate>()) {
        const engine::Vec3 centre = crossing->go().position();
        for (engine::GameObject* arm : crossing->gate) {
            if (!arm || !arm->parent()) continue;
            // The barrier's post faces the way its carriageway runs.
            const engine::Vec3 travel = arm->parent()->forward();
            const float s = LineCrossing(path, *arm, HalfWidth(*arm), travel);
            if (s < 0) continue;
            BarrierStop stop;
            stop.kind = BarrierKind::Crossing;
            stop.crossing = crossing;
            stop.lineS = s;
            // As far beyond the rails as the barrier stands before them.
            stop.clearS =
                s + 2 * std::max(glm::dot(centre - arm->parent()->position(), travel), 0.0f) + kRailsMargin;
            stops.push_back(stop);
        }
    }
    for (TollGate* toll : world.FindObjectsOfType<TollGate>()) {
        if (!toll->gate) continue;
        const float s = LineCrossing(path, *toll->gate, HalfWidth(*toll->gate), toll->go().forward());
        if (s < 0) continue;
        BarrierStop stop;
        stop.kind = BarrierKind::Toll;
        stop.toll = toll;
        stop.lineS = s;
        stop.clearS = s + kTollClear;
        stops.push_back(stop);
    }
    std::sort(stops.begin(), stops.end(),
              [](const BarrierStop& a, const BarrierStop& b) { return a.lineS < b.lineS; });
    return stops;
}

BarrierView ReadBarriers(const std::vector<BarrierStop>& stops, std::size_t& next, float frontS, float length,
                         float speed, float decel) {
    BarrierView view;
    while (next < stops.size() && frontS - length > stops[next].clearS) ++next;
    for (std::size_t i = next; i < stops.size(); ++i) {
        const BarrierStop& stop = stops[i];
        // A barrier the nose has gone past is driven through, whatever it does now.
        if (frontS > stop.lineS) continue;
        const float gap = stop.lineS - kStopShort - frontS;  // to the place to stop at
        const float v = std::max(speed, 0.0f);
        bool stopHere = false;
        if (stop.kind == BarrierKind::Toll) {
            const TollGate* toll = stop.toll.get();
            stopHere = toll && !toll->isOpen;
        } else if (const TrainGate* crossing = stop.crossing.get(); crossing && crossing->Closed()) {
            // Too near to stop when the warning starts: through before the barrier comes down. A
            // barrier that is already down is braked for all the same.
            stopHere = crossing->BarriersDown() || gap >= v * v / (2 * kHardBraking) || v < 1.0f;
        }
        if (stopHere) {
            view.waiting = true;
            view.stop = &stop;
            view.limit = std::sqrt(2 * std::max(decel, 0.1f) * std::max(gap, 0.0f));
        }
        return view;
    }
    return view;
}

}  // namespace content::autopilot
