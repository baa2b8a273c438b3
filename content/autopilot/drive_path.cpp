/*
 * Turns a planned line into closely spaced points with a curvature and a target speed at each,
 * then answers queries by distance along the path. Build works in a fixed order, each step using
 * the ones before: resample, smooth, measure lengths, take curvature, find the stop, set speeds.
 * The driven line and the lane centre are separate polylines with their own distances and segment
 * indices, so a distance or hint from one must not be used with the other.
 */
#include "content/autopilot/drive_path.h"

#include <algorithm>
#include <cmath>

namespace content::autopilot {

namespace {

constexpr float kSampleSpacing = 1.0f;  // m between the points of the driven line
constexpr int kSmoothingRadius = 3;     // samples each side in the rounding average
constexpr int kSmoothingPasses = 2;
constexpr int kCurvatureRadius = 3;  // samples each side over which the heading change is taken
constexpr float kPi = 3.14159265f;

std::vector<float> Cumulative(const std::vector<Vec2>& pts) {
    std::vector<float> c(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i) c[i] = c[i - 1] + glm::distance(pts[i - 1], pts[i]);
    return c;
}

// Distances off either end give the end point. Inside, upper_bound finds the first entry beyond s,
// so i + 1 exists: with lengths 0, 1, 2 and s = 1.25 it lands on index 2, giving i = 1 and t =
// 0.25.
Vec2 AtDistance(const std::vector<Vec2>& pts, const std::vector<float>& cum, float s) {
    if (pts.empty()) return Vec2{0.0f};
    if (pts.size() == 1 || s <= 0) return pts.front();
    if (s >= cum.back()) return pts.back();
    const auto it = std::upper_bound(cum.begin(), cum.end(), s);
    const std::size_t i = static_cast<std::size_t>(it - cum.begin()) - 1;
    const float len = cum[i + 1] - cum[i];
    const float t = len > 0 ? (s - cum[i]) / len : 0.0f;
    return glm::mix(pts[i], pts[i + 1], t);
}

// Brings a heading difference into -pi to pi, so a turn from 170 to -170 degrees counts as 20, not
// -340.
float WrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// Checks segments from `first` up to but not including `last` and keeps the nearest, the earlier
// one on a tie. If none has any length, the default projection at s = 0 comes back.
DrivePath::Projection ProjectWindow(const std::vector<Vec2>& pts, const std::vector<float>& cum, Vec2 p,
                                    std::size_t first, std::size_t last) {
    DrivePath::Projection best;
    float bestD = 1e30f;
    for (std::size_t i = first; i < last && i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], ab = pts[i + 1] - pts[i];
        const float len2 = glm::dot(ab, ab);
        if (len2 <= 0) continue;
        const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
        const Vec2 q = a + ab * t;
        const float d = glm::distance(p, q);
        if (d < bestD) {
            bestD = d;
            const Vec2 dir = ab / std::sqrt(len2);
            best.s = cum[i] + t * std::sqrt(len2);
            best.lateral = glm::dot(p - q, map::LeftOf(dir));
            best.segment = i;
        }
    }
    return best;
}

}  // namespace

void DrivePath::Build(const std::vector<Vec2>& line, const std::vector<Vec2>& lane,
                      std::vector<Manoeuvre> manoeuvres, Vec2 stop, const SpeedLimits& limits) {
    centre_.clear();
    for (const Vec2& p : lane)
        if (centre_.empty() || glm::distance(centre_.back(), p) > 1e-3f) centre_.push_back(p);
    centreCumulative_ = Cumulative(centre_);
    manoeuvres_ = std::move(manoeuvres);
    std::vector<Vec2> raw;
    for (const Vec2& p : line)
        if (raw.empty() || glm::distance(raw.back(), p) > 1e-3f) raw.push_back(p);
    const std::vector<float> rawCumulative = Cumulative(raw);
    points_.clear();
    cumulative_.clear();
    curvature_.clear();
    speed_.clear();
    stop_ = 0;
    decel_ = limits.decel;
    if (raw.size() < 2) return;

    // Even samples along the line.
    const float rawLength = rawCumulative.back();
    // Rounding up keeps the spacing within 1 m and puts the last sample on the line's end: 10.4 m
    // gives n = 11, so 12 points about 0.95 m apart.
    const int n = std::max(1, static_cast<int>(std::ceil(rawLength / kSampleSpacing)));
    for (int i = 0; i <= n; ++i)
        points_.push_back(
            AtDistance(raw, rawCumulative, rawLength * static_cast<float>(i) / static_cast<float>(n)));

    // Round the corners: a moving average keeps straights straight and turns a kink into a short arc.
    std::vector<Vec2> smoothed(points_.size());
    const int count = static_cast<int>(points_.size());
    for (int pass = 0; pass < kSmoothingPasses; ++pass) {
        for (int i = 0; i < count; ++i) {
            // The window shrinks equally on both sides near the ends, so the first and last points
            // stay put.
            const int r = std::min({kSmoothingRadius, i, count - 1 - i});
            Vec2 sum{0.0f};
            for (int k = -r; k <= r; ++k) sum += points_[static_cast<std::size_t>(i + k)];
            smoothed[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * r + 1);
        }
        points_.swap(smoothed);
    }
    // Cutting corners shortens the line, so lengths are measured again after smoothing.
    cumulative_ = Cumulative(points_);

    // Curvature from the change of heading over a few metres.
    std::vector<float> heading(points_.size(), 0.0f);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec2 d = points_[i + 1] - points_[i];
        heading[i] = std::atan2(d.y, d.x);
    }
    if (points_.size() >= 2) heading.back() = heading[points_.size() - 2];
    curvature_.assign(points_.size(), 0.0f);
    for (int i = 0; i < count; ++i) {
        // heading[i] belongs to the segment from i to i + 1, so b stops at count - 2, the last
        // real segment. A change of 0.3 rad over 6 m gives 0.05 per metre.
        const int a = std::max(0, i - kCurvatureRadius), b = std::min(count - 2, i + kCurvatureRadius);
        if (b <= a) continue;
        const float ds = cumulative_[static_cast<std::size_t>(b)] - cumulative_[static_cast<std::size_t>(a)];
        if (ds > 0)
            curvature_[static_cast<std::size_t>(i)] =
                WrapAngle(heading[static_cast<std::size_t>(b)] - heading[static_cast<std::size_t>(a)]) / ds;
    }

    // Where to stop: the goal's projection onto the last stretch (the route ends just past it).
    constexpr std::size_t kStopWindow = 60;  // samples, about metres
    const std::size_t first = points_.size() > kStopWindow ? points_.size() - kStopWindow : 0;
    stop_ = ProjectWindow(points_, cumulative_, stop, first, points_.size()).s;

    // Speeds: the corner limit everywhere, nothing from the stop on, then braking room before every
    // slower point.
    speed_.assign(points_.size(), limits.cruise);
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // The corner speed is sqrt(lateralAccel / k): with the default limits k = 0.05 gives 4.5
        // m/s, while k = 0.2 gives 2.2 and is raised to 2.5. A near-zero k skips the division and
        // stays at cruise.
        const float k = std::fabs(curvature_[i]);
        if (k > 1e-4f)
            speed_[i] = std::clamp(std::sqrt(limits.lateralAccel / k), limits.minimumCorner, limits.cruise);
        // The stop lies between samples: brake for it, not for the sample after it.
        speed_[i] = cumulative_[i] >= stop_
                        ? 0.0f
                        : std::min(speed_[i], std::sqrt(2 * limits.decel * (stop_ - cumulative_[i])));
    }
    // Runs backwards so that each sample sees a successor already limited, and a slow corner
    // reaches back as far as braking needs: 2.5 m/s at 1 m ahead, with decel 0.9, allows 2.84
    // here.
    for (std::size_t i = points_.size() - 1; i-- > 0;) {
        const float ds = cumulative_[i + 1] - cumulative_[i];
        speed_[i] = std::min(speed_[i], std::sqrt(speed_[i + 1] * speed_[i + 1] + 2 * limits.decel * ds));
    }
}

// Gives the segment holding s, capped at size - 2 so that callers can read i + 1.
std::size_t DrivePath::IndexAt(float s) const {
    if (cumulative_.size() < 2 || s <= 0) return 0;
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
    const auto i = static_cast<std::size_t>(it - cumulative_.begin());
    return std::min(i == 0 ? 0 : i - 1, cumulative_.size() - 2);
}

Vec2 DrivePath::At(float s) const {
    return AtDistance(points_, cumulative_, s);
}

Vec2 DrivePath::DirectionAt(float s) const {
    if (empty()) return {0, 1};
    const std::size_t i = IndexAt(s);
    const Vec2 d = points_[i + 1] - points_[i];
    const float len = glm::length(d);
    return len > 0 ? d / len : Vec2{0, 1};
}

float DrivePath::SpeedAt(float s) const {
    if (empty() || s >= stop_) return 0;
    const std::size_t i = IndexAt(s);
    const float len = cumulative_[i + 1] - cumulative_[i];
    const float t = len > 0 ? std::clamp((s - cumulative_[i]) / len, 0.0f, 1.0f) : 0.0f;
    const float v = speed_[i] + (speed_[i + 1] - speed_[i]) * t;
    // Interpolation alone runs high in the last gap. With the stop at 10.5 between samples at 10
    // and 11 and decel 0.9, it gives 0.57 at s = 10.4, where braking allows 0.42.
    return std::min(v, std::sqrt(2 * decel_ * (stop_ - s)));
}

bool DrivePath::InManoeuvre(float laneS) const {
    for (const Manoeuvre& m : manoeuvres_)
        if (laneS >= m.from && laneS <= m.to) return true;
    return false;
}

float DrivePath::CurvatureAt(float s) const {
    return empty() ? 0 : curvature_[IndexAt(s)];
}

DrivePath::Projection DrivePath::Project(Vec2 p, std::size_t hint) const {
    constexpr std::size_t kBehind = 10, kAhead = 40;  // samples, about metres
    // A hint of 100 searches segments 90 to 139. The window is not widened when the true nearest
    // point lies outside it, so the hint has to be kept up to date.
    const std::size_t first = hint > kBehind ? hint - kBehind : 0;
    return ProjectWindow(points_, cumulative_, p, first, hint + kAhead);
}

DrivePath::Projection DrivePath::ProjectOnCentre(Vec2 p, std::size_t hint) const {
    constexpr std::size_t kBehind = 2, kAhead = 6;  // lane points are up to 12 m apart
    const std::size_t first = hint > kBehind ? hint - kBehind : 0;
    return ProjectWindow(centre_, centreCumulative_, p, first, hint + kAhead);
}

}  // namespace content::autopilot
