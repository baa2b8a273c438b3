// Console command for the route autopilot: drives the player's bus to a terminal (or a stop) of a city
// and reports how it went.
#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <ostream>

#include "app/sim/console.h"
#include "app/sim/map_arg.h"
#include "content/autopilot/city_drive.h"
#include "content/map/map_library.h"

namespace sim {

namespace {

namespace ap = content::autopilot;

constexpr float kReportEvery = 30;  // s of game time between progress lines

// Runs the whole drive inside the one command: it plans the route, steps the world itself and
// returns once the pilot finishes or the time limit passes. True means the bus arrived; bad
// arguments, a map that doesn't load, no route and a drive that falls short each return false with
// the reason in `error`.
bool DriveAutopilot(Context& ctx, const std::vector<std::string>& args, std::string& error) {
    if (args.empty() || args.size() > 2) {
        error = "usage: autopilot <map> [terminal or stop, by id or name]";
        return false;
    }
    content::map::MapLoad load;
    if (!LoadMapArg(args[0], load, error)) return false;
    // A goal in a neighbouring map is driven to across the maps between.
    const std::string goal = args.size() > 1 ? std::string(Unquoted(args[1])) : std::string();
    // The goal is needed already here, before any route is planned, because it decides which maps
    // the drive is prepared with. An empty goal stands for the nearest terminal.
    const ap::CityDrive drive = ap::PrepareCityDrive(ctx.world, ap::MapsTowards(load.map, goal));
    ap::RouteAutopilot& pilot = *drive.pilot;
    const engine::Vec3 start = drive.car->go().position();
    if (drive.newBus)
        ctx.out << fmt::format("{}: no bus in the world; a bus at the spawn point ({:.1f}, {:.1f}) on {}\n",
                               load.map.data->name, start.x, start.z,
                               drive.builtCity ? "the city's roads" : "flat ground under the map");
    // Let a new bus settle on its springs before it moves off.
    if (drive.newBus) ctx.world.Advance(0.5f, ctx.frameDt);

    if (!goal.empty())
        pilot.DriveToGoal(goal);
    else
        pilot.DriveToNearestTerminal();
    // Neither call above returns a result that is looked at here; the pilot's state tells whether
    // a route was found. Without this check the loop below would step a pilot that has nowhere to
    // go.
    if (pilot.state != ap::AutopilotState::Driving) {
        error = args.size() > 1 ? fmt::format("no route from the bus to '{}'", Unquoted(args[1]))
                                : std::string("no terminal can be reached from the bus");
        return false;
    }
    ctx.out << fmt::format("driving to {}: {:.0f} m, {} junction turn(s) on the bus's own line\n", pilot.goal,
                           pilot.routeLength, pilot.turnsPlanned);
    if (pilot.turnsOffRoad > 0)
        ctx.out << fmt::format("warning: in {} turn(s) no line keeps every tyre on the road\n",
                               pilot.turnsOffRoad);

    // Long enough to crawl the whole route at walking pace.
    const float limit = 60 + pilot.routeLength / (5 / 3.6f);
    // The limit counts game time from this moment, so neither the world's earlier time nor the
    // computer's speed matters. 5 km/h is about 1.39 m/s, so a 1000 m route gets 60 + 720 = 780 s.
    const float began = ctx.world.time();
    float nextReport = kReportEvery;
    while (!pilot.finished() && ctx.world.time() - began < limit) {
        ctx.world.Step(ctx.frameDt);
        // Compares the pilot's own drive time, and moves the mark on by a fixed 30 s instead of
        // from the current time, so that the lines stay near 30, 60, 90 s and don't drift by a
        // step each time.
        if (pilot.driveTime >= nextReport) {
            nextReport += kReportEvery;
            ctx.out << fmt::format(
                "  {:6.1f} s  {:5.0f} of {:.0f} m  {:4.1f} km/h  lane offset {:+.2f} m{}\n", pilot.driveTime,
                pilot.routeLength - pilot.distanceToGo, pilot.routeLength, drive.car->speed,
                pilot.lateralDeviation, pilot.inTurn ? " (turning)" : "");
        }
    }
    const ap::RoadKeepingMonitor& m = *drive.monitor;
    const std::string summary = fmt::format(
        "{:.1f} s, top speed {:.1f} km/h ({:.1f} in turns), max lateral deviation {:.2f} m along the lanes "
        "and "
        "{:.2f} m in turns, tyres off the road in {} of {} steps (closest to the edge {:.2f} m)",
        pilot.driveTime, pilot.maxSpeed, pilot.maxTurnSpeed, pilot.maxLateralDeviation,
        pilot.maxTurnDeviation, m.stepsOffRoad, m.stepsWatched, m.tightestClearance);
    if (pilot.arrived) {
        // The sign of stopError gives the side, positive being past the mark, so the distance
        // itself is printed without it.
        ctx.out << fmt::format("arrived at {} after {}; stopped {:.2f} m {} the mark\n", pilot.goal, summary,
                               std::fabs(pilot.stopError), pilot.stopError > 0 ? "past" : "short of");
        if (pilot.crossingStops + pilot.tollsPaid + pilot.refuels > 0)
            ctx.out << fmt::format(
                "on the way: waited at {} closed crossing(s), paid {} toll(s), bought {} tank(s) for {}\n",
                pilot.crossingStops, pilot.tollsPaid, pilot.refuels, pilot.fuelPaid);
        return true;
    }
    // Reached both when the pilot gave up and when the time ran out; the state's name in the
    // message tells the two apart.
    error = fmt::format("did not arrive at {} ({}, {:.0f} m to go) after {}", pilot.goal,
                        ap::StateName(pilot.state), pilot.distanceToGo, summary);
    // A bus that cannot move at all: say whether its tyres even touch the ground.
    int grounded = 0;
    for (const vehicle::WheelCollider* w : drive.car->wheels) grounded += w->isGrounded() ? 1 : 0;
    // Added only if at least one wheel is off the ground, for example "4 of 6 tyres on the
    // ground"; the height then helps show a bus that hangs or has fallen.
    if (grounded < static_cast<int>(drive.car->wheels.size()))
        error += fmt::format("; {} of {} tyres on the ground, the bus at a height of {:.2f} m", grounded,
                             drive.car->wheels.size(), drive.car->go().position().y);
    return false;
}

// The initialiser exists for its call, which adds the command to the console; the stored value is
// not read here.
const bool registered = RegisterCommand(
    "autopilot", "autopilot <map> [terminal or stop]",
    "drives the player's bus to a terminal or stop (default: the nearest terminal) with the route autopilot; "
    "in a world without a bus, from the spawn point (on the loaded city scene, else on flat ground)",
    DriveAutopilot);

}  // namespace

}  // namespace sim
