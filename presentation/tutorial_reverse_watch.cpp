#include "presentation/tutorial_reverse_watch.h"

#include "core/bus_element_assistant.h"
#include "platform/vehicle.h"
#include "presentation/tutorial_manager.h"

namespace {

bool PlayerReversing() {
    const vehicle::CarController* car = BusElementAssistant::Vehicle();
    // The autopilot backing out of a jam is no lesson for the player.
    return car && !car->aiControlled && car->direction < 0;
}

}  // namespace

void TutorialReverseWatch::OnEnable() {
    wasReverse_ = PlayerReversing();
}

void TutorialReverseWatch::Update() {
    if (!tutorial || tutorial->mundurTut) return;
    const bool reverse = PlayerReversing();
    // On the change to R only: the lesson's start runs once per shift, not every frame.
    if (reverse && !wasReverse_) tutorial->MundurTutorial();
    wasReverse_ = reverse;
}
