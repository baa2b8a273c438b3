/*
 * Lookups over the plain data of a map: attributes of a placement, nodes and roads by id,
 * placements by kind, and the names of the enum values. Searches by id go through the index
 * functions, and the pointer versions only turn the index into an address. All returned pointers
 * refer into the map's own vectors, so they hold only while the map lives and those vectors aren't
 * changed.
 */
#include "content/map/map_data.h"

#include <charconv>

namespace content::map {

// The default stands in only for a missing key; an attribute that is present but empty gives an
// empty string.
std::string Placement::Text(std::string_view key, std::string_view def) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? std::string(def) : it->second;
}

float Placement::Number(std::string_view key, float def) const {
    auto it = attrs.find(key);
    if (it == attrs.end()) return def;
    float v = def;
    const auto& t = it->second;
    // On failure from_chars leaves v untouched, so text that isn't a number yields the default. It
    // reads only the leading number, so "12m" gives 12, and it skips no leading spaces.
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

const Node* MapData::FindNode(std::string_view id) const {
    const int i = NodeIndex(id);
    return i < 0 ? nullptr : &nodes[static_cast<std::size_t>(i)];
}

const Road* MapData::FindRoad(std::string_view id) const {
    const int i = RoadIndex(id);
    return i < 0 ? nullptr : &roads[static_cast<std::size_t>(i)];
}

// A linear search in which the first match wins if an id occurs twice. Unlike a pointer, the index
// stays usable when nodes are appended.
int MapData::NodeIndex(std::string_view id) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id) return static_cast<int>(i);
    return -1;
}

int MapData::RoadIndex(std::string_view id) const {
    for (std::size_t i = 0; i < roads.size(); ++i)
        if (roads[i].id == id) return static_cast<int>(i);
    return -1;
}

// Keeps the order of `placements`; the result is empty when the kind doesn't occur.
std::vector<const Placement*> MapData::OfKind(PlacementKind k) const {
    std::vector<const Placement*> out;
    for (auto& p : placements)
        if (p.kind == k) out.push_back(&p);
    return out;
}

const char* KindName(PlacementKind k) {
    // The switch has no default case, so compilers can warn when a new kind is added without a
    // name. The "?" is reached only by a value outside the listed ones.
    switch (k) {
        case PlacementKind::Spawn:
            return "spawn";
        case PlacementKind::Stop:
            return "stop";
        case PlacementKind::Terminal:
            return "terminal";
        case PlacementKind::Fuel:
            return "fuel";
        case PlacementKind::TollPlaza:
            return "toll-plaza";
        case PlacementKind::Lights:
            return "lights";
        case PlacementKind::Crossing:
            return "crossing";
        case PlacementKind::Checkpoint:
            return "checkpoint";
        case PlacementKind::Horn:
            return "horn";
        case PlacementKind::Connector:
            return "connector";
        case PlacementKind::Brake:
            return "brake";
    }
    return "?";
}

const char* KindName(RoadKind k) {
    switch (k) {
        case RoadKind::Street:
            return "street";
        case RoadKind::Avenue:
            return "avenue";
        case RoadKind::Toll:
            return "toll";
        case RoadKind::Intercity:
            return "intercity";
    }
    return "?";
}

const char* StyleName(Style s) {
    switch (s) {
        case Style::Shophouse:
            return "shophouse";
        case Style::Office:
            return "office";
        case Style::House:
            return "house";
        case Style::Market:
            return "market";
        case Style::Mosque:
            return "mosque";
    }
    return "?";
}

}  // namespace content::map
