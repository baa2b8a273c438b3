#pragma once
// The tuning of the 12 m city bus, read from the data file platform/vehicle/city_bus.tuning (built
// into the game). Targets on a flat road: 0 → 50 km/h in 12–15 s, top speed near 90 km/h,
// 50 → 0 km/h within 25 m at full brake, a 90° city corner at 15 km/h, and no tipping over in
// normal driving.

#include <string>
#include <string_view>

#include "platform/vehicle.h"

namespace vehicle {

// The built-in city bus tuning. A fault in the data file is logged and leaves the values read so far.
VehicleTuning CityBusTuning();

// The text of platform/vehicle/city_bus.tuning as built into the game.
std::string_view CityBusTuningText();

// Reads "key = value" lines (the format of city_bus.tuning) over `t`. Keys not in the text keep
// their values. False, with `error` naming the line, on an unknown key or a value that does not read.
bool ParseVehicleTuning(std::string_view text, VehicleTuning& t, std::string* error = nullptr);

}  // namespace vehicle
