#pragma once
// Checks what the parser cannot: references between elements, where placements stand, overlaps and
// the elements every map needs.

#include <functional>
#include <string_view>
#include <vector>

#include "content/map/map_data.h"
#include "content/map/map_error.h"
#include "content/map/road_network.h"

namespace content::map {

// Checks that every road joins two defined nodes (and every node is on a road). Run this before
// building a RoadNetwork.
void ValidateTopology(const MapData& map, std::vector<MapError>& errors);

// Checks the network and the placements: roads crossing without a junction, placements off any road
// or on the wrong kind of road or node, overlapping placements, the spawn point, scenery zones.
// `fileStem` is the file's name without extension, which must be the map's name (empty: not checked).
void ValidatePlacements(const MapData& map, const RoadNetwork& net, std::string_view fileStem,
                        std::vector<MapError>& errors);

// Checks that the scene every town connector loads has a map: `mapExists` answers for a map name.
void ValidateConnectors(const MapData& map, const std::function<bool(std::string_view)>& mapExists,
                        std::vector<MapError>& errors);

// Checks what a trip needs of the placements: every stop has standing places, and every terminal can
// be reached along the lanes from the spawn point. Run after ValidatePlacements found nothing.
void ValidateTrips(const MapData& map, const RoadNetwork& net, std::vector<MapError>& errors);

}  // namespace content::map
