#pragma once
// The program's icon, drawn in code: a city bus seen from the side on a sky-blue tile. Used for the
// window icon and for the launcher's PNG files, so the game ships no image files.

#include <cstdint>
#include <vector>

namespace content {

// RGBA rows from the top, size × size pixels (size 8 and up), with transparent corners.
std::vector<std::uint8_t> DrawAppIcon(int size);

}  // namespace content
