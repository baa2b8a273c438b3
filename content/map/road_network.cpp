/*
 * Turns a map's roads into measured centre lines and answers where things lie relative to them.
 * The constructor prepares paths, road ends, roads per node and junction radii, indexed in the
 * order of the map's own lists. Placement queries go through Resolve, which yields a road, a
 * distance and a side; poses and footprints then follow from the signed lateral offsets of lanes
 * and kerbs. The network keeps a pointer to the map, so the map must outlive it and its roads and
 * nodes must keep their order.
 */
#include "content/map/road_network.h"

#include <algorithm>
#include <cmath>

namespace content::map {

// Has to run again after `points` changes, because the lookups index `cumulative` by point. Points
// (0,0), (3,4), (3,10) give 0, 5, 11.
void Polyline::Finish() {
    cumulative.assign(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i)
        cumulative[i] = cumulative[i - 1] + glm::distance(points[i - 1], points[i]);
}

namespace {

// Index of the segment holding distance s (clamped to the polyline).
std::size_t SegmentAt(const Polyline& pl, float s) {
    // With fewer than two points, size() - 2 below would wrap round to a huge index.
    if (pl.points.size() < 2) return 0;
    // The segment starts at the last point whose distance is not above s. With distances 0, 5, 11,
    // s = 5 falls in segment 1, so a bend belongs to the segment after it. A negative s gives
    // segment 0, and s = 11 is held to segment 1 by the final min.
    auto it = std::upper_bound(pl.cumulative.begin(), pl.cumulative.end(), s);
    std::size_t i =
        it == pl.cumulative.begin() ? 0 : static_cast<std::size_t>(it - pl.cumulative.begin()) - 1;
    return std::min(i, pl.points.size() - 2);
}

}  // namespace

Vec2 Polyline::At(float s) const {
    if (points.empty()) return Vec2{0.0f};
    if (points.size() == 1) return points[0];
    const std::size_t i = SegmentAt(*this, s);
    const float len = cumulative[i + 1] - cumulative[i];
    // Clamping keeps an s outside the line at its nearer end, and a segment of zero length yields
    // its start instead of dividing by zero. On the points (0,0), (3,4), (3,10), s = 8 gives t =
    // 0.5 and the point (3, 7).
    const float t = len > 0 ? std::clamp((s - cumulative[i]) / len, 0.0f, 1.0f) : 0.0f;
    return glm::mix(points[i], points[i + 1], t);
}

// The direction is constant along a segment and jumps at a bend. Where there is no direction to
// take, it falls back to (0, 1), so callers still get a unit vector.
Vec2 Polyline::Direction(float s) const {
    if (points.size() < 2) return {0, 1};
    const std::size_t i = SegmentAt(*this, s);
    const Vec2 d = points[i + 1] - points[i];
    const float len = glm::length(d);
    return len > 0 ? d / len : Vec2{0, 1};
}

// Tries every segment and keeps the nearest, the earlier one on a tie. Beyond an end of the line,
// `lateral` holds just the sideways part: for a line from (0,0) to (10,0) and p = (13,4), s is 10,
// distance 5 and lateral 4. With fewer than two points, distance stays at 1e30.
void Polyline::Project(Vec2 p, float& s, float& lateral, float& distance) const {
    distance = 1e30f;
    s = 0;
    lateral = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1];
        const Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec2 q = a + ab * t;
        const float d = glm::distance(p, q);
        if (d < distance) {
            distance = d;
            s = cumulative[i] + t * std::sqrt(len2);
            const Vec2 dir = len2 > 0 ? ab / std::sqrt(len2) : Vec2{0, 1};
            lateral = glm::dot(p - q, LeftOf(dir));
        }
    }
}

bool Footprint::Overlaps(const Footprint& o) const {
    // Separating axis test of two oriented rectangles.
    const Vec2 axes[4] = {axis, LeftOf(axis), o.axis, LeftOf(o.axis)};
    const Vec2 d = o.centre - centre;
    for (const Vec2& a : axes) {
        // How far each rectangle reaches from its centre along the axis `a`.
        const float ra =
            halfLength * std::fabs(glm::dot(axis, a)) + halfWidth * std::fabs(glm::dot(LeftOf(axis), a));
        const float rb = o.halfLength * std::fabs(glm::dot(o.axis, a)) +
                         o.halfWidth * std::fabs(glm::dot(LeftOf(o.axis), a));
        // A gap on one axis is enough to part the rectangles. Rectangles that just touch do not
        // overlap: reaches of 9 and 7 with centres 16 apart along the axis count as clear.
        if (std::fabs(glm::dot(d, a)) >= ra + rb) return false;
    }
    return true;
}

RoadNetwork::RoadNetwork(const MapData& map) : map_(&map) {
    roadsAt_.resize(map.nodes.size());
    for (std::size_t r = 0; r < map.roads.size(); ++r) {
        const Road& road = map.roads[r];
        const int a = map.NodeIndex(road.from), b = map.NodeIndex(road.to);
        ends_.emplace_back(a, b);
        Polyline pl;
        if (a >= 0) pl.points.push_back(map.nodes[static_cast<std::size_t>(a)].pos);
        for (auto& v : road.via) pl.points.push_back(v);
        if (b >= 0) pl.points.push_back(map.nodes[static_cast<std::size_t>(b)].pos);
        pl.Finish();
        paths_.push_back(std::move(pl));
        if (a >= 0) roadsAt_[static_cast<std::size_t>(a)].push_back(static_cast<int>(r));
        // A road that returns to its own node is listed there once, so it counts as one road in
        // IsJunction.
        if (b >= 0 && b != a) roadsAt_[static_cast<std::size_t>(b)].push_back(static_cast<int>(r));
    }
    junctionRadius_.assign(map.nodes.size(), 0.0f);
    for (std::size_t n = 0; n < map.nodes.size(); ++n) {
        const auto& roads = roadsAt_[n];
        // A node with a single road, or one with a border, keeps radius 0, so roads are not
        // trimmed there. Two roads are enough for an area, although IsJunction asks for three.
        if (roads.size() < 2 || !map.nodes[n].border.empty()) continue;
        float widest = 0;
        for (int r : roads) widest = std::max(widest, HalfWidth(r));
        // Covers the widest road plus 2 m: half widths of 7 and 3.5 give a radius of 9.
        junctionRadius_[n] = widest + 2.0f;
    }
}

// Counts full centre lines, including the parts inside junction areas.
float RoadNetwork::TotalLength() const {
    float total = 0;
    for (auto& p : paths_) total += p.Length();
    return total;
}

float RoadNetwork::LaneOffset(int r, bool forward, int lane) const {
    const Road& rd = road(r);
    const int n = forward ? rd.lanesForward : rd.lanesBackward;
    // Counts inwards from the kerb. With a median of 2 and two lanes of 3.5 m, lane 0 lies at 1 +
    // 1.5 * 3.5 = 6.25 and lane 1 at 2.75; the backward lanes get the same values negated.
    const float out = rd.median * 0.5f + (static_cast<float>(n - lane) - 0.5f) * rd.laneWidth;
    return forward ? out : -out;
}

float RoadNetwork::KerbOffset(int r, bool forward) const {
    const Road& rd = road(r);
    const float out =
        rd.median * 0.5f + static_cast<float>(forward ? rd.lanesForward : rd.lanesBackward) * rd.laneWidth;
    return forward ? out : -out;
}

float RoadNetwork::HalfWidth(int r) const {
    // The backward kerb offset is negative, so it is negated before the comparison.
    return std::max(KerbOffset(r, true), -KerbOffset(r, false));
}

float RoadNetwork::PavementWidth(int r) const {
    switch (road(r).kind) {
        case RoadKind::Street:
            return 3.0f;
        case RoadKind::Avenue:
            return 4.0f;
        case RoadKind::Toll:
            return 3.0f;
        case RoadKind::Intercity:
            return 2.0f;
    }
    return 3.0f;
}

// `lateral` is measured against the road's own direction even for backward traffic; `forward` just
// turns the facing round.
MapPose RoadNetwork::PoseAt(int r, float s, float lateral, bool forward) const {
    const Polyline& pl = path(r);
    const Vec2 d = pl.Direction(s);
    return MapPose{pl.At(s) + LeftOf(d) * lateral, forward ? d : -d};
}

MapPose RoadNetwork::LanePose(int r, bool forward, int lane, float s) const {
    return PoseAt(r, s, LaneOffset(r, forward, lane), forward);
}

// Distances run to centre lines, not kerbs, so a narrow road can win over a wide one whose kerb is
// closer.
RoadNetwork::Nearest RoadNetwork::NearestRoad(Vec2 p) const {
    Nearest best;
    for (int r = 0; r < RoadCount(); ++r) {
        float s, lat, d;
        path(r).Project(p, s, lat, d);
        if (d < best.distance) best = Nearest{r, s, lat, d};
    }
    return best;
}

bool RoadNetwork::OnCarriageway(Vec2 p, float margin) const {
    for (int r = 0; r < RoadCount(); ++r) {
        float s, lat, d;
        path(r).Project(p, s, lat, d);
        // Also needed for points past a road's end, where the lateral offset may be small however
        // far away the point is.
        if (d > HalfWidth(r) + margin) continue;
        // The two sides can differ in width, so each is held to its own kerb: with kerbs at 7 and
        // -3.5, a lateral of -5 is off the road.
        if (lat <= KerbOffset(r, true) + margin && lat >= KerbOffset(r, false) - margin) return true;
    }
    // The test for a radius above 0 keeps a positive margin from turning nodes without an area
    // into small discs.
    for (std::size_t n = 0; n < map_->nodes.size(); ++n)
        if (junctionRadius_[n] > 0 && glm::distance(p, map_->nodes[n].pos) <= junctionRadius_[n] + margin)
            return true;
    return false;
}

bool RoadNetwork::Resolve(const Placement& p, int& r, float& s, Carriageway& side, Nearest* nearest) const {
    side = p.side;
    // For a placement given by road and distance, r and s are written even when the result is
    // false, and ValidatePlacements uses that r in its message. `nearest` is left untouched.
    if (!p.pos) {
        r = map_->RoadIndex(p.road);
        s = p.s;
        return r >= 0 && s >= 0 && s <= path(r).Length();
    }
    const Nearest n = NearestRoad(*p.pos);
    if (nearest) *nearest = n;
    // Reach ends at the outer edge of the pavement, measured from the wider side. On failure r and
    // s keep the caller's values.
    if (n.road < 0 || n.distance > HalfWidth(n.road) + PavementWidth(n.road)) return false;
    r = n.road;
    s = n.s;
    // The position decides the side, whatever side was given, unless the placement covers both. A
    // point exactly on the centre line counts as forward.
    if (side != Carriageway::Both) side = n.lateral >= 0 ? Carriageway::Forward : Carriageway::Backward;
    return true;
}

MapPose RoadNetwork::PlacementPose(const Placement& p) const {
    if (p.kind == PlacementKind::Lights) {
        const int n = map_->NodeIndex(p.node);
        MapPose pose;
        if (n >= 0) pose.pos = map_->nodes[static_cast<std::size_t>(n)].pos;
        return pose;
    }
    int r = 0;
    float s = 0;
    Carriageway side;
    // A placement that cannot be resolved gets the default pose at the origin, which looks like
    // any other pose, so check placements first.
    if (!Resolve(p, r, s, side)) return MapPose{};
    const bool fwd = side != Carriageway::Backward;
    switch (p.kind) {
        case PlacementKind::Spawn: {
            const int lanes = Lanes(r, fwd);
            // The inner max keeps the upper bound from falling below 0 on a side without lanes, as
            // std::clamp requires.
            const int lane = std::clamp(static_cast<int>(p.Number("lane", 0)), 0, std::max(0, lanes - 1));
            return LanePose(r, fwd, lane, s);
        }
        case PlacementKind::Stop:
        case PlacementKind::Terminal:
        case PlacementKind::Fuel:
        case PlacementKind::Horn:
        case PlacementKind::Brake:
            // In the kerb lane: where the bus stands (or, for the horn audience, drives past).
            return LanePose(r, fwd, 0, s);
        default:
            return side == Carriageway::Both ? PoseAt(r, s, 0, true) : PoseAt(r, s, 0, fwd);
    }
}

Footprint RoadNetwork::PlacementFootprint(const Placement& p) const {
    Footprint f;
    if (p.kind == PlacementKind::Lights) {
        const int n = map_->NodeIndex(p.node);
        f.centre = PlacementPose(p).pos;
        // A square reaching 6 m beyond the junction area, with the default axis because a node has
        // no direction of its own.
        f.halfLength = f.halfWidth = (n >= 0 ? JunctionRadius(n) : 0) + 6.0f;
        return f;
    }
    int r = 0;
    float s = 0;
    Carriageway side;
    if (!Resolve(p, r, s, side)) return f;
    const bool fwd = side != Carriageway::Backward;
    const float sign = fwd ? 1.0f : -1.0f;
    const float kerb = std::fabs(KerbOffset(r, fwd));
    const float lane = road(r).laneWidth;
    const float pave = PavementWidth(r);
    // The band across the road, as distances outwards from the centre line on the placement's side.
    float inner = 0, outer = 0, length = 4;
    switch (p.kind) {
        case PlacementKind::Spawn: {
            const int lanes = Lanes(r, fwd);
            const int ln = std::clamp(static_cast<int>(p.Number("lane", 0)), 0, std::max(0, lanes - 1));
            const float c = std::fabs(LaneOffset(r, fwd, ln));
            inner = c - lane * 0.5f;
            outer = c + lane * 0.5f;
            length = 14;
            break;
        }
        case PlacementKind::Stop:
            // The kerb lane and the pavement: with the kerb at 8, a 3.5 m lane and a 4 m pavement,
            // the band runs from 4.5 to 12.
            inner = kerb - lane, outer = kerb + pave, length = 18;
            break;
        case PlacementKind::Terminal:
            inner = kerb - lane, outer = kerb + pave + 12, length = 44;
            break;
        case PlacementKind::Fuel:
            inner = kerb - lane, outer = kerb + pave + 14, length = 34;
            break;
        case PlacementKind::Horn:
            inner = kerb, outer = kerb + pave, length = 10;
            break;
        case PlacementKind::Brake:
            inner = 0, outer = kerb, length = p.Number("length", 40);
            break;
        case PlacementKind::TollPlaza:
            inner = 0, outer = kerb + pave, length = 24;
            break;
        case PlacementKind::Crossing:
            inner = 0, outer = kerb + pave, length = 14;
            break;
        default:
            inner = 0, outer = kerb, length = 4;
            break;
    }
    const Polyline& pl = path(r);
    // The road's own direction serves both sides, since a rectangle is the same when turned half
    // round.
    f.axis = pl.Direction(s);
    f.halfLength = length * 0.5f;
    if (side == Carriageway::Both) {
        // Reaches from the centre line to the wider kerb plus whatever the band adds beyond the
        // kerb: kerbs at 8 and 4.5 with a 4 m pavement give 12.
        const float wide =
            std::max(std::fabs(KerbOffset(r, true)), std::fabs(KerbOffset(r, false))) + (outer - kerb);
        f.centre = pl.At(s);
        f.halfWidth = std::max(wide, 0.5f);
    } else {
        // Puts the centre in the middle of the band, on the placement's side. A band from 4.5 to
        // 12 is centred 8.25 out with a half width of 3.75.
        f.centre = pl.At(s) + LeftOf(f.axis) * (sign * (inner + outer) * 0.5f);
        f.halfWidth = std::max((outer - inner) * 0.5f, 0.5f);
    }
    return f;
}

}  // namespace content::map
