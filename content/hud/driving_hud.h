#pragma once
// The driving HUD prefab: every control of the driving scene on one canvas (the wallet's panels among
// them), laid out for a landscape phone screen (1280 × 720 reference units) and kept whole on any
// window size.

#include "platform/engine.h"

class BusElementAssistant;

namespace vehicle {
class CarController;
}

namespace content {

// Builds the HUD under `parent` (its root is named hud::kRoot). With `active` false the HUD stays
// hidden until something shows it (the bus does when it is placed).
engine::GameObject* BuildDrivingHud(engine::World& world, engine::GameObject* parent = nullptr,
                                    bool active = true);
engine::Prefab DrivingHudPrefab();

// Hands the HUD's pedals, steering buttons, gear and engine controls to the player's car, and makes
// the gear indicator follow the car's driving direction.
void ConnectHudToCar(engine::GameObject& hud, vehicle::CarController& car);

// Hands the HUD to the player's bus: the door button, the canvas the bus shows when it is placed,
// both fuel gauges, both seat labels, the winker indicators and the strobe button; then connects the
// bus's car as ConnectHudToCar does. Call it before the bus's first frame (it writes the seat labels
// then).
void ConnectHudToBus(engine::GameObject& hud, BusElementAssistant& bus);

}  // namespace content
