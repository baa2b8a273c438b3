// Console commands for map files: check a map (shipped or any file) and summarise it.
#include <filesystem>
#include <ostream>

#include "app/sim/console.h"
#include "app/sim/map_arg.h"
#include "content/map/map_library.h"
#include "content/map/map_summary.h"

namespace sim {

namespace {

bool CheckMap(Context& ctx, const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1) {
        error = "usage: map <name or path of a .map file>";
        return false;
    }
    content::map::MapLoad load;
    if (!LoadMapArg(args[0], load, error)) return false;
    ctx.out << load.map.data->name << ": " << content::map::Summarize(load.map).ToString();
    return true;
}

const bool registered =
    RegisterCommand("map", "map <name or path.map>",
                    "checks a map file and summarises its roads, facilities and terminal trips", CheckMap);

}  // namespace

}  // namespace sim
