#pragma once
// The lobby's garage: a showroom floor with a turntable for the display bus, the back wall with
// the garage's sign, and the lamps that light the bus.

#include "content/models/library.h"

namespace models {

struct GarageStageParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* turntable = nullptr;  // turn it about y; the bus stands on its origin
    engine::GameObject* viewPoint = nullptr;  // where the lobby's camera looks from, at the bus
};
GarageStageParts BuildGarageStage(engine::World& world, engine::GameObject* parent = nullptr);

}  // namespace models
