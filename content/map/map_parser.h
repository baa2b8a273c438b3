#pragma once
// Reads the text of a map file (the format is described in content/maps/README.md). The parser checks
// the syntax, the names of kinds and attributes and their values; what refers to what, and where
// things stand, is checked by the validator.

#include <string_view>
#include <vector>

#include "content/map/map_data.h"
#include "content/map/map_error.h"

namespace content::map {

// Parses `text`; every problem found is appended to `errors` (the map is then incomplete).
MapData ParseMap(std::string_view text, std::string_view file, std::vector<MapError>& errors);

}  // namespace content::map
