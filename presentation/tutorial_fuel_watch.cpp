/*
 * Compares the fuel with a share of the full tank each frame until the lesson's flag is set: with
 * 200 full and a share of 0.2, it starts at 40.
 */
#include "presentation/tutorial_fuel_watch.h"

#include "core/bus_element_assistant.h"
#include "presentation/tutorial_manager.h"

void TutorialFuelWatch::Update() {
    if (!tutorial || tutorial->bensinTut || !BusElementAssistant::_Instance) return;
    const float full = BusElementAssistant::MaxFuel();
    // With a capacity of 0, an empty reading would pass the comparison, hence the check on full.
    if (full > 0 && BusElementAssistant::Fuel() <= full * lowShare) tutorial->BensinTutorial();
}

void TutorialFuelWatch::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("lowShare", &TutorialFuelWatch::lowShare);
}
