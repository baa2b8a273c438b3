#pragma once
// The driving scene's sky and weather: the sky material and fog, the day/night clock with its
// weather (rain round the bus, thunder, drops on the windscreen), and the bus's lamps that follow
// the night and the rain.

#include "platform/engine.h"

namespace content {

// The rain effect the weather's pool clones.
const engine::Prefab& RainTemplate();

// Builds the clock and weather of the scene under a new object "Weather"; `sun` is the scene's main
// light and `bus` the player's bus (built inactive, with its model).
engine::GameObject* BuildEnvironment(engine::World& w, engine::Light* sun, engine::GameObject* bus);

}  // namespace content
