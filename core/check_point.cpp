/*
 * Stores the running trip when the trigger is entered, reading the bus through
 * BusElementAssistant's static members. The keys written here are the ones ContinueLastSession
 * restores from, plus fuel and city.
 */
#include "core/check_point.h"

#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/fall_guard.h"
#include "platform/save.h"

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    PlayerDetector::OnTriggerEnter(other);
    SaveTrip();
}

void CheckPoint::SaveTrip() {
    auto* car = BusElementAssistant::Vehicle();
    if (!car) {
        engine::log::Warn("checkpoint {}: no bus to save", map);
        return;
    }
    using ESM = EasySaveManager;
    auto& store = save::Store();
    save::Batch batch(store);
    store.Save(ESM::LAST_POS, car->go().position());
    store.Save(ESM::LAST_ROT, car->go().rotation());
    // The unscaled distance, as the restore expects.
    store.Save(ESM::LAST_DISTANCE, BusElementAssistant::Distance());
    store.Save(ESM::LAST_FUEL, BusElementAssistant::Fuel());
    store.Save(ESM::LAST_PASSENGER, BusElementAssistant::TotalPassenger());
    store.Save(ESM::LAST_PARUMBA, BusElementAssistant::ParumbaCount());
    store.Save(ESM::LAST_MAP, map);
    // FallGuard receives the same pose as the save, so both refer to this spot.
    FallGuard::Remember(car->go().position(), car->go().rotation());
}

void CheckPoint::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("map", &CheckPoint::map);
}
