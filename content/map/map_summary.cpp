/*
 * Counts what stands on a loaded map, measures the drive between its terminals and prints both as
 * text. Summarize tallies the placements, builds a lane graph from the map's network and asks it
 * for a route between the points KerbPoint finds for two terminals. The map must have loaded
 * without errors, since its data and network are used without a null test.
 */
#include "content/map/map_summary.h"

#include <fmt/format.h>

#include "content/map/lane_graph.h"

namespace content::map {

// Gives -1 when the network cannot resolve the placement. Both counts as forward here; just
// Backward picks the other direction.
int KerbPoint(const LaneGraph& graph, int mapIndex, const RoadNetwork& net, const Placement& p) {
    int r = 0;
    float s = 0;
    Carriageway side;
    if (!net.Resolve(p, r, s, side)) return -1;
    return graph.PointOnLane(mapIndex, r, side != Carriageway::Backward, 0, s);
}

MapSummary Summarize(const CityMap& map) {
    MapSummary out;
    const MapData& m = *map.data;
    const RoadNetwork& net = *map.network;
    out.roadMetres = net.TotalLength();
    for (auto& p : m.placements) {
        switch (p.kind) {
            case PlacementKind::Terminal:
                ++out.terminals;
                break;
            case PlacementKind::Stop:
                ++out.stops;
                break;
            case PlacementKind::Fuel:
                ++out.fuel;
                break;
            case PlacementKind::TollPlaza:
                ++out.tollPlazas;
                break;
            case PlacementKind::Lights:
                ++out.lights;
                break;
            case PlacementKind::Crossing:
                ++out.crossings;
                break;
            default:
                break;
        }
    }
    const LaneGraph graph = BuildLaneGraph({&net});
    out.lanePoints = static_cast<int>(graph.points.size());
    const auto terminals = m.OfKind(PlacementKind::Terminal);
    // Takes each pair in both directions, as one-way roads can make the way back differ: three
    // terminals give six trips.
    for (auto* a : terminals)
        for (auto* b : terminals) {
            if (a == b) continue;
            const auto route = graph.Route(KerbPoint(graph, 0, net, *a), KerbPoint(graph, 0, net, *b));
            // A length of -1 marks a pair without a route; ToString tests for a negative value to
            // print it.
            out.trips.push_back(
                {a->Text("name"), b->Text("name"), route.empty() ? -1.0f : graph.RouteLength(route)});
        }
    return out;
}

std::string MapSummary::ToString() const {
    std::string s = fmt::format(
        "{:.2f} km of road, {} terminals, {} stops, {} fuel stations, {} toll plazas, {} traffic-light "
        "junctions, "
        "{} level crossings, {} lane points\n",
        roadMetres / 1000.0f, terminals, stops, fuel, tollPlazas, lights, crossings, lanePoints);
    for (auto& t : trips)
        s += t.metres < 0 ? fmt::format("  {} -> {}: no route\n", t.from, t.to)
                          : fmt::format("  {} -> {}: {:.2f} km\n", t.from, t.to, t.metres / 1000.0f);
    return s;
}

}  // namespace content::map
