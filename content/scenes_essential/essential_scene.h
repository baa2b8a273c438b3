#pragma once
// "Essential", the driving scene: the player's bus with its camera, the map loader (which adds the
// start city in the background behind the loading canvas), the sun, and the traffic spawn areas
// that ride with the bus.

#include "platform/engine.h"

namespace content {

void BuildEssentialScene(engine::World& world, engine::Scene& scene);

// The player's bus: tag and layer "Player", the city bus's vehicle, a plain body until the bus model
// is fitted, and the areas round it in which traffic waypoints become spawn candidates.
engine::GameObject* BuildPlayerBus(engine::World& world);

}  // namespace content
