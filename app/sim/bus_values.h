#pragma once
// The values the console's `bus` command prints, by name, for `expect bus.<name> ...`.

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace sim {

// position, speed, distance, distancebonus, passengers, passengerbonus, parumba, parumbabonus, fuel,
// maxfuel, door (open), lights, hazards. False with `error` for an unknown name or no bus.
bool BusValue(std::string_view name, engine::Value& out, std::string& error);

}  // namespace sim
