// Fuzzes the map parser and validator: any text, read as a map file, is refused with errors that
// name the file, or loads into a map whose every position lies within the world; a loaded map's lane
// graph and summary are built too. Seeded with the shipped maps (tools/fuzz.sh).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "content/map/lane_graph.h"
#include "content/map/map_library.h"
#include "content/map/map_summary.h"

namespace {

using namespace content::map;

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "map fuzz: %s\n", what);
    std::abort();
}

bool InWorld(Vec2 p) {
    return std::fabs(p.x) <= kWorldExtent && std::fabs(p.y) <= kWorldExtent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxMapFileSize) return 0;  // LoadMapFile reads no more
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MapLoad load = LoadMapText(text, "Fuzz.map", "");
    if (!load.ok()) {
        Require(!load.errors.empty(), "a refused map without an error");
        for (const MapError& e : load.errors)
            Require(e.file == "Fuzz.map" && e.line >= 0, "an error without its file");
        return 0;
    }
    const MapData& map = *load.map.data;
    for (const Node& n : map.nodes) Require(InWorld(n.pos), "a node beyond the world");
    for (const Road& r : map.roads) {
        Require(r.via.size() <= kMaxViaPoints, "too many bend points");
        for (const Vec2& v : r.via) Require(InWorld(v), "a bend point beyond the world");
    }
    const RoadNetwork& net = *load.map.network;
    for (int r = 0; r < net.RoadCount(); ++r)
        Require(net.path(r).Length() <= kMaxRoadLength + 1, "a road too long");
    const LaneGraph graph = BuildLaneGraph({&net});
    (void)graph;
    (void)Summarize(load.map);
    return 0;
}
