#pragma once
// Where the front end reaches the player's bus: its vehicle and placing it at a pose at rest, through
// the live BusElementAssistant (a bare vehicle tagged "Player" when there is none).

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace frontend {

// The player's vehicle in the loaded scenes, or null when there is no bus.
vehicle::CarController* PlayerVehicle(engine::World& world);
// Puts the bus at a pose at rest; false (with a log line) when there is no bus.
bool SpawnBus(engine::World& world, const engine::Vec3& position, const engine::Quat& rotation);

}  // namespace frontend
