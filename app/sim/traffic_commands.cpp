// Console command for a traffic soak: the autopilot bus drives a city with full traffic for a number
// of simulated minutes, and the traffic is watched (collisions, standing, leaving the road, speed).
#include <fmt/format.h>

#include <ostream>

#include "app/sim/console.h"
#include "app/sim/map_arg.h"
#include "content/map/map_library.h"
#include "content/traffic/traffic_soak.h"

namespace sim {

namespace {

bool TrafficSoak(Context& ctx, const std::vector<std::string>& args, std::string& error) {
    float minutes = 0;
    if (args.size() != 2 || !engine::Convert(ParseValue(args[1]), minutes) || minutes <= 0) {
        error = "usage: traffic-soak <map> <minutes>";
        return false;
    }
    content::map::MapLoad load;
    if (!LoadMapArg(args[0], load, error)) return false;
    content::traffic::SoakOptions options;
    options.seconds = minutes * 60;
    options.frameDt = ctx.frameDt;
    options.progress = &ctx.out;
    content::traffic::SoakReport report;
    if (!content::traffic::RunTrafficSoak(ctx.world, load.map, options, report, error)) return false;
    ctx.out << content::traffic::FormatSoakReport(load.map.data->name, report) << "\n";
    return true;
}

const bool registered =
    RegisterCommand("traffic-soak", "traffic-soak <map> <minutes>",
                    "loads the driving scene in the city with full traffic and lets the route autopilot "
                    "drive the bus from goal "
                    "to goal for that many simulated minutes; reports collisions of traffic with the bus and "
                    "with each other, "
                    "vehicles stuck over 20 s, vehicles off the road and the mean traffic speed",
                    TrafficSoak);

}  // namespace

}  // namespace sim
