#pragma once
// The line the autopilot drives along: the lane centre of a planned route, resampled every metre
// and rounded slightly at the corners of the lane polyline, with the speed it may be driven at every
// point (from the curvature ahead, the braking distance to slower points and to the stop).
//
// Built once when a route is planned; following it allocates nothing.

#include <cstddef>
#include <vector>

#include "content/map/road_network.h"

namespace content::autopilot {

using map::Vec2;

struct SpeedLimits {
    float cruise = 36.0f / 3.6f;       // m/s on straights
    float minimumCorner = 9.0f / 3.6f;  // m/s: the slowest a sharp corner is taken
    float lateralAccel = 1.0f;         // m/s², comfortable sideways acceleration in a curve
    float decel = 0.9f;                // m/s², planned braking
};

class DrivePath {
public:
    // `centre` is the lane centre line in the order of travel; the path stops `stopAt` metres along
    // it (clamped to its length).
    void Build(const std::vector<Vec2>& centre, float stopAt, const SpeedLimits& limits);

    bool empty() const { return points_.size() < 2; }
    float Length() const { return points_.empty() ? 0 : cumulative_.back(); }
    float StopDistance() const { return stop_; }

    Vec2 At(float s) const;
    Vec2 DirectionAt(float s) const;
    // The target speed (m/s) at distance s; 0 from the stop on.
    float SpeedAt(float s) const;
    // The path's curvature at distance s (1/m, positive turning left).
    float CurvatureAt(float s) const;

    struct Projection {
        float s = 0;
        float lateral = 0;  // positive left of the path
        std::size_t segment = 0;
    };
    // The nearest point of the path to `p`, searched near the segment of the last projection (`hint`)
    // so that a path crossing itself cannot make the progress jump.
    Projection Project(Vec2 p, std::size_t hint) const;

    // The raw centre line, for measuring how far a vehicle strays from the lane.
    const std::vector<Vec2>& centre() const { return centre_; }
    // Projection onto the raw centre line (same windowed search).
    Projection ProjectOnCentre(Vec2 p, std::size_t hint) const;

private:
    std::size_t IndexAt(float s) const;

    std::vector<Vec2> points_;  // every metre
    std::vector<float> cumulative_;
    std::vector<float> curvature_;
    std::vector<float> speed_;
    std::vector<Vec2> centre_;
    std::vector<float> centreCumulative_;
    float stop_ = 0;
};

}  // namespace content::autopilot
