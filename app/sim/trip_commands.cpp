// Console command for whole trips: the route autopilot drives the player's bus of the driving scene
// to a terminal, stopping at every stop on the way, and the result is closed as the player would. A
// terminal of a neighbouring map is driven to across the maps between, which the town connectors
// load and unload on the way.
#include <fmt/format.h>

#include <ostream>
#include <set>

#include "app/sim/console.h"
#include "app/sim/map_arg.h"
#include "content/autopilot/city_drive.h"
#include "content/autopilot/trip_driver.h"
#include "content/map/map_library.h"
#include "core/bus_element_assistant.h"
#include "platform/engine/settings.h"

namespace sim {

namespace {

namespace ap = content::autopilot;

bool DriveTrip(Context& ctx, const std::vector<std::string>& args, std::string& error) {
    if (args.empty() || args.size() > 2) {
        error = "usage: trip <map> [terminal, by id or name]";
        return false;
    }
    content::map::MapLoad load;
    if (!LoadMapArg(args[0], load, error)) return false;
    const std::string& city = load.map.data->name;
    if (!BusElementAssistant::_Instance || !ap::CityIsLoaded(ctx.world, city)) {
        // The driving scene with this city as the start city, the bus at the city's spawn point.
        engine::Settings().SetString("StartCity", city);
        if (!ctx.world.LoadSceneNow("Essential")) {
            error = "no driving scene to drive in";
            return false;
        }
        for (int i = 0; i < 600 && !ap::CityIsLoaded(ctx.world, city); ++i) ctx.world.Step(ctx.frameDt);
        ctx.world.Advance(2.0f, ctx.frameDt);  // the bus settles on its springs
        if (!BusElementAssistant::_Instance || !ap::CityIsLoaded(ctx.world, city)) {
            error = "the driving scene did not load " + city;
            return false;
        }
        ctx.out << "loaded Essential with " << city << "\n";
    }
    const std::string terminal = args.size() > 1 ? std::string(Unquoted(args[1])) : std::string();
    const std::vector<content::map::CityMap> maps = ap::MapsTowards(load.map, terminal);
    ap::TripDriver* trip = ap::PrepareTrip(ctx.world, maps);
    if (!trip->Begin(terminal)) {
        error = trip->failure;
        return false;
    }
    std::string stops;
    for (const ap::StopVisit& v : trip->visits) stops += (stops.empty() ? "" : ", ") + v.name;
    std::string across;
    for (std::size_t i = 1; i < maps.size(); ++i) across += (i > 1 ? ", " : " across ") + maps[i].data->name;
    ctx.out << fmt::format("trip to {}{}: {:.0f} m, {} stop(s) on the way{}{}\n", trip->terminalName, across,
                           trip->routeLength, trip->visits.size(), stops.empty() ? "" : ": ", stops);
    // The maps open now; each one added or removed on the way is reported.
    const auto openMaps = [&ctx] {
        std::set<std::string> open;
        for (const engine::Scene* s : ctx.world.loadedScenes()) open.insert(s->name());
        return open;
    };
    std::set<std::string> open = openMaps();
    // Long enough to crawl the route and wait at every stop.
    const float limit =
        120 + trip->routeLength / (5 / 3.6f) + 90.0f * static_cast<float>(trip->visits.size());
    const float began = ctx.world.time();
    std::size_t reported = 0, refilled = 0;
    while (!trip->finished() && ctx.world.time() - began < limit) {
        ctx.world.Step(ctx.frameDt);
        if (maps.size() > 1) {
            const std::set<std::string> now = openMaps();
            for (const std::string& m : now)
                if (!open.count(m))
                    ctx.out << fmt::format("  {:6.1f} s  loaded {}\n", ctx.world.time() - began, m);
            for (const std::string& m : open)
                if (!now.count(m))
                    ctx.out << fmt::format("  {:6.1f} s  unloaded {}\n", ctx.world.time() - began, m);
            open = now;
        }
        for (; refilled < trip->refills.size(); ++refilled) {
            const ap::Refill& f = trip->refills[refilled];
            ctx.out << fmt::format("  {:6.1f} s  refuelled at {}: {:.2f} litres for {}\n", f.at - began,
                                   f.station, f.litres, f.paid);
        }
        // A stop is reported once the bus has left it.
        std::size_t passed = 0;
        for (const ap::StopVisit& v : trip->visits) passed += v.at > 0 ? 1 : 0;
        if (trip->phase == ap::TripPhase::Driving || trip->finished()) {
            while (reported < passed) {
                const ap::StopVisit& v = trip->visits[reported++];
                if (v.doorOffered)
                    ctx.out << fmt::format("  {:6.1f} s  {}: {} waiting, {} boarded\n", v.at - began, v.name,
                                           v.waiting, v.boarded);
                else
                    ctx.out << fmt::format("  {:6.1f} s  {}: no door offered\n", v.at - began, v.name);
            }
        }
    }
    if (trip->phase != ap::TripPhase::Finished) {
        error = trip->phase == ap::TripPhase::Failed
                    ? trip->failure
                    : fmt::format("the trip did not end after {:.0f} s ({})", ctx.world.time() - began,
                                  ap::PhaseName(trip->phase));
        return false;
    }
    const ap::TripFigures& r = trip->result;
    ctx.out << fmt::format(
        "arrived at {} after {:.1f} s: passengers {}, fares {}, distance {:.2f} (bonus {}), parumba bonus "
        "{}, "
        "total {}; money {} -> {}\n",
        r.terminal, ctx.world.time() - began, r.passengers, r.passengerBonus, r.distance, r.distanceBonus,
        r.parumbaBonus, r.total, r.moneyBefore, r.moneyAfter);
    return true;
}

const bool registered = RegisterCommand(
    "trip", "trip <map> [terminal]",
    "drives a whole trip in the driving scene with the route autopilot: stops at every stop on the way to "
    "the terminal (default: the nearest other than the start), lets the passengers board, ends the trip "
    "and closes the result",
    DriveTrip);

}  // namespace

}  // namespace sim
