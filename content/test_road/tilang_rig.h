#pragma once
// The player's bus's part in the red-light law: a detector at its nose that registers driving into a
// red-light zone, one at its tail that catches leaving it while still red, the police ticket scene
// that the hub shows beside the bus, and the place by the door where the officer comes to stand.

#include "platform/engine.h"

class BusElementAssistant;

namespace content {

// Where the officer stands in the bus's frame: on the ground just ahead of the front door.
inline const engine::Vec3 kPoliceStand{-1.9f, 0.0f, 5.9f};
// The officer's step per frame (1.5 m/s at 60 frames a second).
inline constexpr float kPoliceStep = 0.025f;

void WireTilang(engine::World& world, BusElementAssistant& bus);

}  // namespace content
