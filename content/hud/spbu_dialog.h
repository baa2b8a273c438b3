#pragma once
// A city's fuel-station manager with its interface: the refuel dialog (slider, litres, price, buy and
// close), the hint to switch the engine off, and the gauge shown above the bus while the tank fills.

#include "platform/engine.h"

class SPBUManager;

namespace content::hud {

SPBUManager* BuildSpbuManager(engine::World& world, engine::GameObject* parent);

}  // namespace content::hud
