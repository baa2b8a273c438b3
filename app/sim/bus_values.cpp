/*
 * Finds one reading of the player's bus by its exact, lower-case name and returns it as an
 * engine::Value, taken from the vehicle, from static calls or from the instance.
 */
#include "app/sim/bus_values.h"

#include "core/bus_element_assistant.h"
#include "platform/vehicle.h"

namespace sim {

bool BusValue(std::string_view name, engine::Value& out, std::string& error) {
    using Bus = BusElementAssistant;
    // Has to come first: the code below dereferences both _Instance and Vehicle(). Without a bus,
    // `out` stays untouched.
    if (!Bus::_Instance || !Bus::Vehicle()) {
        error = "no player's bus in the open scenes";
        return false;
    }
    const Bus& b = *Bus::_Instance;
    if (name == "position")
        out = Bus::Vehicle()->go().position();
    else if (name == "speed")
        out = Bus::Vehicle()->speed;
    else if (name == "distance")
        out = Bus::TotalDistance();
    else if (name == "distancebonus")
        out = Bus::DistanceBonus();
    else if (name == "passengers")
        out = Bus::TotalPassenger();
    else if (name == "passengerbonus")
        out = Bus::PassengerBonus();
    else if (name == "parumba")
        out = Bus::ParumbaCount();
    else if (name == "parumbabonus")
        out = Bus::ParumbaBonus();
    else if (name == "fuel")
        out = Bus::Fuel();
    else if (name == "maxfuel")
        out = Bus::MaxFuel();
    else if (name == "door")
        out = Bus::DoorOpen();
    else if (name == "lights")
        out = b.lightIndex;
    else if (name == "hazards")
        out = b.emergency;
    else {
        // The list is kept by hand, so a name added to the chain above must be added here and in
        // the header's comment too.
        error = "the bus has no value '" + std::string(name) +
                "' (position, speed, distance, distancebonus, passengers, passengerbonus, parumba, "
                "parumbabonus, fuel, maxfuel, door, lights, hazards)";
        return false;
    }
    return true;
}

}  // namespace sim
