#pragma once
// Drives the cab's instruments from the player's bus: speed and engine-speed needles, the fuel
// needle, the gear letter and the steering wheel.

#include "content/models/bus_parts.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace content {

class CabInstruments : public engine::Component {
    BISKOTA_COMPONENT(CabInstruments, engine::Component)
  public:
    vehicle::CarController* car = nullptr;
    models::BusDashboard* dashboard = nullptr;
    // The gear letters of the dashboard's gear window.
    static constexpr int kDrive = 0, kNeutral = 1, kReverse = 2;

    void Update() override;
};

}  // namespace content
