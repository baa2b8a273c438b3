#pragma once
// The game's scenes: every scene of the build list, registered in a world.

#include <string>

#include "platform/engine.h"

namespace content {

// Registers the build list in order (its indices are the scenes' build indices).
void RegisterScenes(engine::World& world);

// The console script that the built-in demo runs (`biskota-sim --demo`).
std::string DemoScript();

}  // namespace content
