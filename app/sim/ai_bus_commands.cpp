// Console command listing the AI buses of the open scenes: where each is, how fast, where on its
// line, the calls at stops and the stops at red lights so far, and what it is doing now (or that it
// is switched off while the player's bus is far).
#include <fmt/format.h>

#include <ostream>

#include "app/sim/console.h"
#include "platform/vehicle.h"
#include "traffic/bus_stop_dwell.h"
#include "traffic/zolvik_bus_ai.h"

namespace sim {

namespace {

const char* Doing(const ZolvikBusAI& ai, const BusStopDwell* dwell) {
    if (!ai.go().activeInHierarchy()) return "switched off (the player's bus is far)";
    if (dwell && dwell->state == BusStopDwell::State::Standing) return "at a stop";
    if (dwell && dwell->state == BusStopDwell::State::Braking) return "pulling in at a stop";
    if (ai.heldAtRedLight) return "held at a red light";
    if (ai.inBrakeZone && ai.maximumSpeedInBrakeZone <= 0) return "behind a vehicle";
    return "driving";
}

bool AIBuses(Context& ctx, const std::vector<std::string>& args, std::string& error) {
    if (!args.empty()) {
        error = "usage: aibuses";
        return false;
    }
    int count = 0, on = 0, moving = 0;
    for (ZolvikBusAI* ai : ctx.world.FindObjectsOfType<ZolvikBusAI>(true)) {
        const engine::GameObject& bus = ai->go();
        const auto* dwell = bus.GetComponent<BusStopDwell>();
        const float kmh = ai->carController ? ai->carController->speed : 0.0f;
        const int points = ai->route ? ai->route->Count() : 0;
        const engine::Vec3 p = bus.position();
        ctx.out << fmt::format(
            "{} ({}): ({:.0f}, {:.0f}) {:.1f} km/h, waypoint {} of {}, stop calls {}, red-light stops {}, "
            "{}\n",
            bus.name, bus.parent() ? bus.parent()->name : "-", p.x, p.z, kmh, ai->currentWaypoint, points,
            dwell ? dwell->calls : 0, ai->redLightStops, Doing(*ai, dwell));
        ++count;
        if (bus.activeInHierarchy()) ++on;
        if (bus.activeInHierarchy() && kmh > 1) ++moving;
    }
    ctx.out << fmt::format("{} AI buses, {} on, {} moving\n", count, on, moving);
    return true;
}

const bool registered = RegisterCommand(
    "aibuses", "aibuses",
    "lists the AI buses: place, speed, waypoint on the line, stop calls, red-light stops and what each is "
    "doing (switched off while the player's bus is far)",
    AIBuses);

}  // namespace

}  // namespace sim
