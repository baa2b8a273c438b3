#pragma once
// A city map as written in a map file (content/maps/*.map): the road network (nodes and roads with
// lanes, widths and kinds) and what stands along it (placements and scenery zones). Pure data.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/types.h"

namespace content::map {

using engine::Vec2;  // map plane: x east, y north (world z)

// The world a map may fill: every position lies within this many metres of the origin on each axis,
// and no road is longer than kMaxRoadLength (the physics and the meshes stay precise and small).
inline constexpr float kWorldExtent = 20000.0f;
inline constexpr float kMaxRoadLength = 20000.0f;
inline constexpr std::size_t kMaxViaPoints = 256;
// What one map may hold, so checking and building it stays quick whatever the file says.
inline constexpr std::size_t kMaxMapBendPoints = 4096;  // all roads together
inline constexpr std::size_t kMaxMapElements = 2000;    // nodes, roads, scenery zones (each)
inline constexpr std::size_t kMaxMapPlacements = 5000;

enum class RoadKind { Street, Avenue, Toll, Intercity };

enum class PlacementKind {
    Spawn,       // where a new drive in this map begins
    Stop,        // bus stop (halte)
    Terminal,    // end of a trip
    Fuel,        // fuel station forecourt
    TollPlaza,   // toll barriers across a carriageway
    Lights,      // traffic-light junction (at a node)
    Crossing,    // level crossing with its rail line
    Checkpoint,  // saves the running trip
    Horn,        // a group of children calling for the musical horn
    Connector,   // loads the neighbouring map while the bus is near
    Brake,       // zone where AI drivers slow down
};

enum class Style { Shophouse, Office, House, Market, Mosque };

// Which carriageway of a road a placement belongs to: the lanes running from the road's first node to
// its second (+), the opposite ones (-), or both.
enum class Carriageway { Forward, Backward, Both };

struct Node {
    std::string id;
    Vec2 pos{0.0f};
    std::string border;  // the neighbouring map that shares this node (roads continue there)
    int line = 0;
};

struct Road {
    std::string id;
    std::string from, to;  // node ids
    RoadKind kind = RoadKind::Street;
    int lanesForward = 1, lanesBackward = 1;
    float laneWidth = 3.25f;
    float median = 0;  // width between the two carriageways
    std::string name;
    std::vector<Vec2> via;  // bend points between the two nodes
    int line = 0;
};

struct Placement {
    PlacementKind kind = PlacementKind::Stop;
    std::string id;
    int line = 0;
    // Where: on a road at a distance from its first node, by a map position, or at a node.
    std::string road;
    float s = 0;
    std::optional<Vec2> pos;
    std::string node;
    Carriageway side = Carriageway::Forward;
    // Kind-specific attributes, already checked against the kind's table (see map_parser.cpp).
    std::map<std::string, std::string, std::less<>> attrs;

    bool Has(std::string_view key) const { return attrs.find(key) != attrs.end(); }
    std::string Text(std::string_view key, std::string_view def = {}) const;
    float Number(std::string_view key, float def = 0) const;
};

struct SceneryZone {
    std::string id;
    std::string road;
    float from = 0, to = -1;  // distance range along the road; to < 0: the road's end
    std::vector<Style> styles;
    float density = 0.7f;                  // share of the frontage built up, 0..1
    float trees = 0.3f;                    // trees per 10 m of frontage
    float lampSpacing = 0;                 // metres between street lamps; 0: none
    Carriageway side = Carriageway::Both;  // Forward: the left of the road's direction
    int line = 0;
};

struct MapData {
    std::string file;  // for messages
    std::string name;  // the scene name
    std::uint64_t seed = 1;
    std::vector<Node> nodes;
    std::vector<Road> roads;
    std::vector<Placement> placements;
    std::vector<SceneryZone> scenery;

    const Node* FindNode(std::string_view id) const;
    const Road* FindRoad(std::string_view id) const;
    int NodeIndex(std::string_view id) const;
    int RoadIndex(std::string_view id) const;
    std::vector<const Placement*> OfKind(PlacementKind k) const;
};

const char* KindName(PlacementKind k);
const char* KindName(RoadKind k);
const char* StyleName(Style s);

}  // namespace content::map
