#pragma once
// Lines alongside a road's centre line: offset lines that stay parallel round bends, and the straight
// pieces of a stretch.

#include <utility>
#include <vector>

#include "content/map/road_network.h"

namespace content::city {

using map::Polyline;
using map::Vec2;

// Points of the line `lateral` metres left of the centre line from s0 to s1: its ends and every bend
// between them, mitred at the bends.
std::vector<Vec2> OffsetLine(const Polyline& pl, float s0, float s1, float lateral);

// The straight pieces [a, b] of the stretch s0..s1 (split at the bends).
std::vector<std::pair<float, float>> StraightPieces(const Polyline& pl, float s0, float s1);

}  // namespace content::city
