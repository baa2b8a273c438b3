/*
 * Copies the player's bus's speed, engine speed, fuel share, gear and steering to the dashboard on
 * each update.
 */
#include "content/test_road/cab_instruments.h"

#include "core/bus_element_assistant.h"

namespace content {

void CabInstruments::Update() {
    if (!car || !dashboard) return;
    dashboard->speed = car->speed;
    dashboard->rpm = car->engineRPM;
    const float tank = BusElementAssistant::MaxFuel();
    // A tank size of 0 shows an empty needle instead of dividing by zero.
    dashboard->fuel = tank > 0 ? BusElementAssistant::Fuel() / tank : 0.0f;
    if (car->direction < 0)
        dashboard->gear = kReverse;
    else
        dashboard->gear = car->engineState() == vehicle::EngineState::Running ? kDrive : kNeutral;
    dashboard->steer = car->steerInput;
}

}  // namespace content
