#pragma once
// "Essential", the driving scene: the trip hub, the traffic registry, the driving HUD, the player's
// bus with its camera and traffic spawn areas, the sun, and the map loader (which adds the start
// city in the background behind the loading canvas; the city's spawn point then places the bus).

#include "platform/engine.h"

namespace content {

void BuildEssentialScene(engine::World& world, engine::Scene& scene);

// The areas round the bus in which traffic waypoints become spawn candidates ("AddWaypoint") and,
// too close to it, stop being candidates ("RemoveWaypoint"). Static volumes would never meet the
// static waypoints, so they ride with the bus's body.
void AddSpawnAreas(engine::World& world, engine::GameObject* bus);

// A bare player vehicle (tag and layer "Player", a plain body, the spawn areas) without the bus's
// game components: for benchmarks and tools.
engine::GameObject* BuildPlayerBus(engine::World& world);

}  // namespace content
