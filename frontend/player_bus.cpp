/*
 * Looks up the player's vehicle and places it, going through the live assistant first and falling
 * back to a search by tag.
 */
#include "frontend/player_bus.h"

#include "core/bus_element_assistant.h"

namespace frontend {

vehicle::CarController* PlayerVehicle(engine::World& world) {
    if (BusElementAssistant::_Instance && BusElementAssistant::_Instance->vehicle)
        return BusElementAssistant::_Instance->vehicle;
    // The tag may sit on a part of the bus, so the controller is looked for up the hierarchy;
    // tagged objects without one are skipped.
    for (engine::GameObject* o : world.FindAllWithTag("Player"))
        if (auto* car = o->GetComponentInParent<vehicle::CarController>()) return car;
    return nullptr;
}

bool SpawnBus(engine::World& world, const engine::Vec3& position, const engine::Quat& rotation) {
    if (BusElementAssistant::_Instance) {
        BusElementAssistant::SpawnBus(position, rotation);
        return true;
    }
    // A bare vehicle (benchmarks, tools): placed directly.
    vehicle::CarController* car = PlayerVehicle(world);
    if (!car) {
        engine::log::Warn("no player bus to place");
        return false;
    }
    car->Teleport(position, rotation);
    return true;
}

}  // namespace frontend
