#pragma once
// The AI city buses: the player's bus body (the city-bus tuning on the vehicle package's
// controller) under the bus model in one of the city-bus liveries, without its interior, on the
// traffic layer and tagged "Bus". Driven by a ZolvikBusAI along an AIRoute; a BusStopDwell calls at
// the stops and terminals on the way. Traffic cars, the spawn probes and the route autopilot see it
// as a vehicle.

#include "platform/engine.h"

class ZolvikBusAI;

namespace vehicle {
class AIRoute;
}

namespace content::traffic {

struct AIBusOptions {
    int livery = 0;
    bool canOvertake = false;
    float cruiseSpeed = 40;  // km/h on a free road
    float cornerSpeed = 14;  // km/h at full steering
    float dwellTime = 6;     // s at a stop
};

// The bus at `pos` facing `heading` (a direction in the ground plane), driving `route` from the
// route's point `startAt`. Built under `parent` (the scene root when null), switched off: the
// caller (a line's BusLineKeeper, or a test) switches it on.
ZolvikBusAI* BuildAIBus(engine::World& world, engine::GameObject* parent, vehicle::AIRoute* route,
                        int startAt, const engine::Vec3& pos, const engine::Vec3& heading,
                        const AIBusOptions& options);

// What an AI bus's rays look for: plain obstacles for the fan, and vehicles (traffic, the player's
// bus, other AI buses) for the forward ray.
std::uint32_t AIBusObstacleMask();
std::uint32_t AIBusVehicleMask();

}  // namespace content::traffic
