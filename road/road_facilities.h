#pragma once
// A count that moves on whenever a road facility that a driver must reckon with along a route (a
// traffic light, a level crossing, a toll barrier) is enabled or disabled: as a map is added beside
// the city or removed. Whoever keeps a list of the facilities on a route finds them again when it
// changes.

#include <cstdint>

namespace road {

std::uint64_t FacilitiesGeneration();
void FacilitiesChanged();

}  // namespace road
