#pragma once
// The stages of building a city, in the order the builder runs them.

#include "content/city/city_context.h"

namespace content::city {

// Road surfaces, lane markings (traffic keeps left), kerbs, pavements, medians, junction areas,
// the ground, and their static colliders.
void BuildRoads(CityContext& ctx);
// The lanes' waypoint graph: a Waypoint per lane point with its successors, grouped per lane.
void BuildWaypoints(CityContext& ctx);
// The traffic's scene data: one-shot spawners along the roads, crowd areas at the map's entries
// and crowd spawners at the terminals, derived from the lane graph.
void BuildTrafficSpawners(CityContext& ctx);
// The bus lines: a loop through the stops and terminals, derived from the lane graph, with its
// AI buses spread along it.
void BuildBusLines(CityContext& ctx);
// A prefab for every placement of the map.
void BuildPlacements(CityContext& ctx);
// Buildings, trees, street lamps and street-name signs of the scenery zones.
void BuildScenery(CityContext& ctx);

}  // namespace content::city
