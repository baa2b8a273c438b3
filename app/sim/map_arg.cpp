/*
 * Loads a map for a command and reports failure as one error text without its final newline.
 */
#include "app/sim/map_arg.h"

namespace sim {

bool LoadMapArg(const std::string& nameOrPath, content::map::MapLoad& load, std::string& error) {
    load = content::map::LoadMapByNameOrPath(nameOrPath);
    if (load.ok()) return true;
    error = "the map has errors:\n" + load.ErrorText();
    // The prefix above keeps the text from being empty, as back() requires.
    if (error.back() == '\n') error.pop_back();
    return false;
}

}  // namespace sim
