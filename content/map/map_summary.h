#pragma once
// A short account of a checked map: road length, what stands along the roads and how far apart its
// terminals are along the lanes. For the console and for map authors.

#include <string>

#include "content/map/map_library.h"

namespace content::map {

struct TerminalTrip {
    std::string from, to;
    float metres = -1;  // -1: no route
};

struct MapSummary {
    float roadMetres = 0;
    int terminals = 0, stops = 0, fuel = 0, tollPlazas = 0, lights = 0, crossings = 0;
    int lanePoints = 0;
    std::vector<TerminalTrip> trips;  // every ordered pair of terminals
    std::string ToString() const;
};

// The lane point where a bus stands in a kerb-side placement (stop, terminal, fuel station).
int KerbPoint(const class LaneGraph& graph, int mapIndex, const RoadNetwork& net, const Placement& p);

MapSummary Summarize(const CityMap& map);

}  // namespace content::map
