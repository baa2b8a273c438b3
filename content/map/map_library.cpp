/*
 * Turns a map file or a text into a checked map with its road network, or into a list of errors.
 * Every way of loading a file ends in LoadMapFile, which reads the bytes and hands them to
 * LoadMapText; that parses and checks in stages and stops after the first stage with an error.
 * Connectors are checked last and just for files, since finding their scenes needs a folder. The
 * folder of the shipped maps is shared state that steers both loading by name and that check.
 */
#include "content/map/map_library.h"

#include <fmt/format.h>

#include <fstream>

#include "content/map/map_parser.h"
#include "content/map/map_validator.h"
#include "platform/engine/static_state.h"
#include "platform/install_dirs.h"

namespace content::map {

namespace {

engine::StaticValue<std::string> mapDirectory{""};

}  // namespace

// The order matters: the network is built from data that passed the topology check, and placements
// and trips are then checked against that network. Each early return leaves out.map empty.
MapLoad LoadMapText(std::string_view text, std::string_view file, std::string_view fileStem) {
    MapLoad out;
    auto data = std::make_shared<MapData>(ParseMap(text, file, out.errors));
    if (!out.errors.empty()) return out;
    ValidateTopology(*data, out.errors);
    if (!out.errors.empty()) return out;
    auto net = std::make_shared<RoadNetwork>(*data);
    ValidatePlacements(*data, *net, fileStem, out.errors);
    if (!out.errors.empty()) return out;
    ValidateTrips(*data, *net, out.errors);
    if (!out.errors.empty()) return out;
    out.map.data = data;
    // The network refers to the map: one bundle owns both, so the network keeps its map alive.
    struct Bundle {
        std::shared_ptr<MapData> data;
        std::shared_ptr<RoadNetwork> net;
    };
    auto bundle = std::make_shared<Bundle>(Bundle{data, net});
    // Aliasing constructor: the pointer yields the network, but what it counts and frees is the
    // bundle. A plain copy of net would not hold the map data.
    out.map.network = std::shared_ptr<const RoadNetwork>(bundle, bundle->net.get());
    return out;
}

MapLoad LoadMapFile(const std::filesystem::path& path) {
    const std::string file = path.filename().string();
    auto fail = [&](std::string message) {
        MapLoad out;
        out.errors.push_back(MapError{path.string(), 0, "", std::move(message)});
        return out;
    };
    // Only a regular file: a folder reads as nothing, a device or a pipe may never end.
    std::error_code ec;
    // With an error code, status does not throw. A missing file passes both tests below and is
    // reported when it cannot be opened.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) return fail("is a folder, not a map file");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail("is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the map file");
    // One byte more than the limit, so that too large a file shows: 1048576 bytes pass, 1048577
    // fill the buffer and are refused, and nothing beyond that is read.
    std::string text(kMaxMapFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxMapFileSize)
        return fail(fmt::format("larger than {} bytes, too large for a map file", kMaxMapFileSize));
    MapLoad out = LoadMapText(text, file, path.stem().string());
    if (!out.ok()) return out;
    // A connector's scene is a map beside this file or among the shipped ones.
    const std::filesystem::path folder = path.parent_path();
    ValidateConnectors(
        *out.map.data,
        [&](std::string_view scene) {
            const std::string name = std::string(scene) + ".map";
            std::error_code fileError;
            return std::filesystem::is_regular_file(folder / name, fileError) ||
                   std::filesystem::is_regular_file(MapPath(scene), fileError);
        },
        out.errors);
    // A missing scene takes back the map that LoadMapText had already filled in.
    if (!out.errors.empty()) out.map = {};
    return out;
}

std::filesystem::path MapDirectory() {
    const std::string& dir = mapDirectory.get();
    return dir.empty() ? install::SharedDataDir() / "maps" : std::filesystem::path(dir);
}

void SetMapDirectory(const std::filesystem::path& dir) {
    mapDirectory = dir.string();
}

std::filesystem::path MapPath(std::string_view mapName) {
    return MapDirectory() / (std::string(mapName) + ".map");
}

MapLoad LoadShippedMap(std::string_view mapName) {
    return LoadMapFile(MapPath(mapName));
}

MapLoad LoadMapByNameOrPath(const std::string& nameOrPath) {
    const std::filesystem::path arg = nameOrPath;
    // A file without an extension in the current folder needs a form such as "./Mine", or it is
    // taken for a shipped name.
    const bool isFile = arg.has_extension() || arg.has_parent_path();
    return isFile ? LoadMapFile(arg) : LoadShippedMap(nameOrPath);
}

const std::vector<std::string>& ShippedMapNames() {
    static const std::vector<std::string> names = {"Jakarta", "Bandung", "Semarang", "Jogjakarta", "SMG-JGJ"};
    return names;
}

}  // namespace content::map
