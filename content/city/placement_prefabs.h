#pragma once
// The prefab of each kind of placement. Every prefab's root carries a MapPlacement with the map's
// data, its geometry, and the named objects its facility works with (trigger areas, points, lamps,
// barriers).

#include "content/city/city_context.h"
#include "content/map/map_data.h"

namespace content::city {

// Where a placement stands on its road: the centre line point, the direction of travel of its
// carriageway and the unit vector out towards that carriageway's kerb (the left of travel).
struct RoadSpot {
    int road = -1;
    float s = 0;
    bool forward = true;
    bool both = false;
    map::Vec2 centre{0.0f}, dir{0.0f, 1.0f}, out{-1.0f, 0.0f};
    float kerb = 0;      // distance from the centre line to this side's kerb
    float pavement = 0;  // width beyond the kerb
    float laneWidth = 3.5f;
    map::Vec2 Kerb(float beyond = 0) const { return centre + out * (kerb + beyond); }
};

RoadSpot SpotOf(const CityContext& ctx, const map::Placement& p);

// The root object of a placement, at `pos` facing `dir`, with its MapPlacement filled in.
engine::GameObject* PlacementRoot(CityContext& ctx, const map::Placement& p, map::Vec2 pos, map::Vec2 dir);

// Kerb-side prefabs: the root stands on the kerb line facing the direction of travel, so local -x
// is the pavement and +x the kerb lane.
void BuildStop(CityContext& ctx, const map::Placement& p);
void BuildTerminal(CityContext& ctx, const map::Placement& p);
void BuildFuel(CityContext& ctx, const map::Placement& p);
void BuildHorn(CityContext& ctx, const map::Placement& p);
// Prefabs across the road or at a junction.
void BuildSpawn(CityContext& ctx, const map::Placement& p);
void BuildTollPlaza(CityContext& ctx, const map::Placement& p);
void BuildLights(CityContext& ctx, const map::Placement& p);
void BuildCrossing(CityContext& ctx, const map::Placement& p);
void BuildCheckpoint(CityContext& ctx, const map::Placement& p);
void BuildConnector(CityContext& ctx, const map::Placement& p);
void BuildBrake(CityContext& ctx, const map::Placement& p);

}  // namespace content::city
