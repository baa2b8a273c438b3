#pragma once
// The line the autopilot drives along: the rear axle's line of a planned route (the lane centre, and
// the bus's own line through junction turns), resampled every metre and rounded slightly at the
// corners, with the speed it may be driven at every point (from the curvature ahead and the braking
// distance to slower points and to the stop). It keeps the route's lane centre line too, with the
// stretches where the bus leaves it on purpose, to measure how well the lane is kept.
//
// Built once when a route is planned; following it allocates nothing.

#include <cstddef>
#include <vector>

#include "content/autopilot/turn_planner.h"
#include "content/map/road_network.h"

namespace content::autopilot {

struct SpeedLimits {
    float cruise = 36.0f / 3.6f;        // m/s on straights
    float minimumCorner = 9.0f / 3.6f;  // m/s: the slowest a sharp corner is taken
    float lateralAccel = 1.0f;          // m/s², comfortable sideways acceleration in a curve
    float decel = 0.9f;                 // m/s², planned braking
};

class DrivePath {
  public:
    // `line` is the line to drive and `lane` the lane centre, both in the order of travel; the path
    // stops where it passes closest to `stop` near its end. `manoeuvres` are distances along `lane`.
    void Build(const std::vector<Vec2>& line, const std::vector<Vec2>& lane,
               std::vector<Manoeuvre> manoeuvres, Vec2 stop, const SpeedLimits& limits);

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
    // Projection onto the lane centre line (same windowed search).
    Projection ProjectOnCentre(Vec2 p, std::size_t hint) const;
    // Whether a distance along the lane centre lies in a stretch driven off it on purpose (a turn).
    bool InManoeuvre(float laneS) const;
    const std::vector<Manoeuvre>& manoeuvres() const { return manoeuvres_; }

  private:
    std::size_t IndexAt(float s) const;

    std::vector<Vec2> points_;  // every metre
    std::vector<float> cumulative_;
    std::vector<float> curvature_;
    std::vector<float> speed_;
    std::vector<Vec2> centre_;
    std::vector<float> centreCumulative_;
    std::vector<Manoeuvre> manoeuvres_;
    float stop_ = 0;
    float decel_ = 1;
};

}  // namespace content::autopilot
