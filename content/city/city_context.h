#pragma once
// What the parts of the city builder share while one city is built.

#include <cstdint>
#include <utility>
#include <vector>

#include "content/city/city_assets.h"
#include "content/map/lane_graph.h"
#include "content/map/road_network.h"
#include "platform/engine.h"

class Waypoint;

class SPBUManager;

namespace content::city {

struct CityContext {
    engine::World& world;
    const map::MapData& data;
    const map::RoadNetwork& net;
    const CityAssets& assets;
    engine::Random random;  // the scenery generator, seeded from the map's seed
    engine::GameObject* root = nullptr;
    engine::GameObject* roads = nullptr;
    engine::GameObject* waypoints = nullptr;
    engine::GameObject* placements = nullptr;
    engine::GameObject* scenery = nullptr;
    SPBUManager* spbu = nullptr;  // the fuel stations' manager, when the city has a station
    // Where scenery may not stand: placements (with room around them) and rail lines.
    std::vector<map::Footprint> keepClear{};
    // The lanes' graph and the Waypoint made for each of its points (filled by BuildWaypoints).
    map::LaneGraph lanes{};
    std::vector<Waypoint*> laneWaypoints{};
    engine::GameObject* traffic = nullptr;
    std::uint64_t pieceMark = 0;  // the world's objects made when the piece began (see PieceDone)
    int pieceWork = 0;            // work counted as objects besides the objects made since then
    bool paused = true;           // a piece ended: the next look at the count begins a new one
};

// Ends a piece where a stage pauses whatever the count: `co_yield PieceEnd(ctx);`.
inline engine::Pause PieceEnd(CityContext& ctx) {
    ctx.paused = true;
    return {};
}

// How many objects a city build makes (or wakes) between two pauses.
inline constexpr int kObjectsPerPiece = 300;
// A placement's prefab counts as this many objects besides its own (some build their models).
inline constexpr int kPlacementWork = 100;

}  // namespace content::city
