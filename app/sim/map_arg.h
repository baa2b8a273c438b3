#pragma once
// The map a console command names: loaded by name or path, or its errors as the command's error.

#include <string>

#include "content/map/map_library.h"

namespace sim {

// False with the map's errors (one per line) in `error` when the map does not load.
bool LoadMapArg(const std::string& nameOrPath, content::map::MapLoad& load, std::string& error);

}  // namespace sim
