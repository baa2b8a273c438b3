#include "frontend/player_bus.h"

namespace frontend {

vehicle::CarController* PlayerVehicle(engine::World& world) {
    for (engine::GameObject* o : world.FindAllWithTag("Player"))
        if (auto* car = o->GetComponentInParent<vehicle::CarController>()) return car;
    return nullptr;
}

bool SpawnBus(engine::World& world, const engine::Vec3& position, const engine::Quat& rotation) {
    vehicle::CarController* car = PlayerVehicle(world);
    if (!car) {
        engine::log::Warn("no player bus to place");
        return false;
    }
    car->Teleport(position, rotation);
    return true;
}

}  // namespace frontend
