#pragma once
// The geometry of a map's road network: centre lines, widths, lane offsets, junction areas and where
// each placement stands. Built from a map whose references have been checked (see map_validator.h).
//
// Lateral offsets are measured from a road's centre line, positive to the left of the direction from
// its first node to its second. Traffic keeps left: the forward lanes lie left of the centre line,
// lane 0 next to the kerb.

#include <vector>

#include "content/map/map_data.h"

namespace content::map {

struct Polyline {
    std::vector<Vec2> points;
    std::vector<float> cumulative;  // distance from the start to each point

    void Finish();  // fills `cumulative`
    float Length() const { return cumulative.empty() ? 0 : cumulative.back(); }
    Vec2 At(float s) const;
    Vec2 Direction(float s) const;  // unit tangent
    // The closest point: distance along, signed lateral offset (left positive) and distance.
    void Project(Vec2 p, float& s, float& lateral, float& distance) const;
};

// Left of a direction in the map plane.
inline Vec2 LeftOf(Vec2 d) {
    return {-d.y, d.x};
}

// A pose in the map plane: a point and the unit direction a vehicle or object faces.
struct MapPose {
    Vec2 pos{0.0f};
    Vec2 dir{0.0f, 1.0f};
};

// An oriented rectangle in the map plane: what a placement occupies.
struct Footprint {
    Vec2 centre{0.0f};
    Vec2 axis{0.0f, 1.0f};  // unit, along the length
    float halfLength = 0, halfWidth = 0;
    bool Overlaps(const Footprint& o) const;
};

class RoadNetwork {
  public:
    explicit RoadNetwork(const MapData& map);

    const MapData& map() const { return *map_; }
    int RoadCount() const { return static_cast<int>(paths_.size()); }
    const Road& road(int r) const { return map_->roads[static_cast<std::size_t>(r)]; }
    const Polyline& path(int r) const { return paths_[static_cast<std::size_t>(r)]; }
    int FromNode(int r) const { return ends_[static_cast<std::size_t>(r)].first; }
    int ToNode(int r) const { return ends_[static_cast<std::size_t>(r)].second; }
    const std::vector<int>& RoadsAt(int node) const { return roadsAt_[static_cast<std::size_t>(node)]; }
    float TotalLength() const;

    int Lanes(int r, bool forward) const { return forward ? road(r).lanesForward : road(r).lanesBackward; }
    // Centre of a lane, and the kerb of a carriageway, as lateral offsets.
    float LaneOffset(int r, bool forward, int lane) const;
    float KerbOffset(int r, bool forward) const;
    // Half the width between the kerbs, taken on the wider side.
    float HalfWidth(int r) const;
    // Width of the pavement (or the shoulder of a toll or intercity road) beyond each kerb.
    float PavementWidth(int r) const;

    // The round area at a node where roads meet; the roads begin and end at its edge.
    float JunctionRadius(int node) const { return junctionRadius_[static_cast<std::size_t>(node)]; }
    float TrimStart(int r) const { return JunctionRadius(FromNode(r)); }
    float TrimEnd(int r) const { return JunctionRadius(ToNode(r)); }
    bool IsJunction(int node) const { return RoadsAt(node).size() >= 3; }

    // The pose of a vehicle in a lane at distance s, facing its direction of travel.
    MapPose LanePose(int r, bool forward, int lane, float s) const;
    // A point at distance s and lateral offset, with the direction of travel of that carriageway.
    MapPose PoseAt(int r, float s, float lateral, bool forward) const;

    struct Nearest {
        int road = -1;
        float s = 0, lateral = 0, distance = 1e30f;
    };
    Nearest NearestRoad(Vec2 p) const;
    // Whether a point lies on a carriageway or in a junction area, with `margin` metres of slack.
    bool OnCarriageway(Vec2 p, float margin = 0) const;

    // Resolves a placement given by position: its road, distance and carriageway. False when no road
    // is within reach (off any road).
    bool Resolve(const Placement& p, int& r, float& s, Carriageway& side, Nearest* nearest = nullptr) const;
    // Where a placement stands (on a road, resolved) and what it occupies.
    MapPose PlacementPose(const Placement& p) const;
    Footprint PlacementFootprint(const Placement& p) const;

  private:
    const MapData* map_;
    std::vector<Polyline> paths_;
    std::vector<std::pair<int, int>> ends_;
    std::vector<std::vector<int>> roadsAt_;
    std::vector<float> junctionRadius_;
};

}  // namespace content::map
