#pragma once
// Loading map files: read, parse, check, and hand out the map with its road network. A map with any
// error is not handed out at all; the errors say what is wrong and where.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/map/map_data.h"
#include "content/map/map_error.h"
#include "content/map/road_network.h"

namespace content::map {

// A checked map and its network (the network refers to the map, so they travel together).
struct CityMap {
    std::shared_ptr<const MapData> data;
    std::shared_ptr<const RoadNetwork> network;
};

struct MapLoad {
    CityMap map;  // empty unless ok()
    std::vector<MapError> errors;
    bool ok() const { return errors.empty() && map.data != nullptr; }
    std::string ErrorText() const { return JoinErrors(errors); }
};

// `file` names the text in messages; its stem must be the map's name unless `fileStem` is empty.
MapLoad LoadMapText(std::string_view text, std::string_view file, std::string_view fileStem);
// Reads a regular file of at most kMaxMapFileSize bytes (a folder, device or pipe is an error).
inline constexpr std::size_t kMaxMapFileSize = 1 << 20;
MapLoad LoadMapFile(const std::filesystem::path& path);

// The folder of the shipped maps: <content>/maps, unless set.
std::filesystem::path MapDirectory();
void SetMapDirectory(const std::filesystem::path& dir);
std::filesystem::path MapPath(std::string_view mapName);
// Loads content/maps/<name>.map.
MapLoad LoadShippedMap(std::string_view mapName);
// A shipped map by name ("Jakarta"), or any file when the argument looks like a path ("Mine.map",
// "maps/Mine").
MapLoad LoadMapByNameOrPath(const std::string& nameOrPath);

// The maps the game ships, in build order.
const std::vector<std::string>& ShippedMapNames();

}  // namespace content::map
