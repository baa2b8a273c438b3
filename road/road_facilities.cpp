#include "road/road_facilities.h"

namespace road {

namespace {
// Only ever compared for a change: it needs no resetting between worlds.
std::uint64_t generation = 0;
}  // namespace

std::uint64_t FacilitiesGeneration() {
    return generation;
}

void FacilitiesChanged() {
    ++generation;
}

}  // namespace road
