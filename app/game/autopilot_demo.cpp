/*
 * Starts looping trips on the first frame that has both the bus assistant and the loaded city.
 * Update tries this once, and Stop ends the trips for good; a Stop before the start keeps them
 * from starting.
 */
#include "app/game/autopilot_demo.h"

#include "content/autopilot/city_drive.h"
#include "content/autopilot/trip_driver.h"
#include "content/map/map_library.h"
#include "core/bus_element_assistant.h"

namespace game {

void AutopilotDemo::Update(engine::World& world) {
    if (started_ || stopped_) return;
    if (!BusElementAssistant::_Instance || !content::autopilot::CityIsLoaded(world, city_)) return;
    // Set before the map is read, so a faulty map or a failed Begin is logged once, not again on
    // every frame.
    started_ = true;
    const content::map::MapLoad load = content::map::LoadShippedMap(city_);
    if (!load.ok()) {
        engine::log::Error("autopilot: the map of {} has errors", city_);
        return;
    }
    content::autopilot::TripDriver* trip = content::autopilot::PrepareTrip(world, load.map);
    trip->loop = true;
    if (!trip->Begin("")) {
        engine::log::Error("autopilot: {}", trip->failure);
        return;
    }
    trip_ = trip;
    engine::log::Info("autopilot: driving to {}", trip->terminalName);
}

void AutopilotDemo::Stop() {
    if (stopped_) return;
    stopped_ = true;
    if (content::autopilot::TripDriver* trip = trip_.get()) {
        trip->loop = false;
        trip->SetEnabled(false);
        if (trip->pilot) trip->pilot->Halt();
        engine::log::Info("autopilot: the player takes over");
    }
}

}  // namespace game
