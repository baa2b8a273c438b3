/*
 * Polls the bus's gear from the moment it enters the volume. A failed test schedules the next one
 * until a test succeeds, or fails with the bus outside; derived classes override
 * `SpeedBelowThreshold` to decide what a stop leads to.
 */
#include "passengers/trigger_check_speed.h"

#include "core/bus_element_assistant.h"
#include "platform/vehicle.h"

void TriggerCheckSpeed::OnTriggerEnter(engine::Collider& other) {
    if (!other.go().CompareTag("Player")) return;
    isInside_ = true;
    CheckBusSpeed();
}

void TriggerCheckSpeed::OnTriggerExit(engine::Collider& other) {
    if (!other.go().CompareTag("Player")) return;
    isInside_ = false;
}

void TriggerCheckSpeed::CheckBusSpeed() {
    const vehicle::CarController* car = BusElementAssistant::Vehicle();
    // Without a vehicle the gear counts as 0, which the default threshold of 0 takes as stopped;
    // gear 1 would be tested again after 0.5 s.
    const int gear = car ? car->currentGear : 0;
    if (speedThreshold >= static_cast<float>(gear)) {
        SpeedBelowThreshold();
        return;
    }
    if (!isInside_) return;
    Invoke("CheckBusSpeed", checkIteration);
    OnBusDrive.InvokeFrom(&go());
}

void TriggerCheckSpeed::SpeedBelowThreshold() {
    OnBusStop.InvokeFrom(&go());
}

void TriggerCheckSpeed::OfferDoor() {
    BusElementAssistant::ToggleDoorButton(true);
    BusElementAssistant::OnDoorOpen = &OnBusStop;
}

void TriggerCheckSpeed::OnDestroy() {
    // Another volume may have offered its own event since, so the pointer is cleared only while it
    // is still this one's.
    if (BusElementAssistant::OnDoorOpen.get() == &OnBusStop) BusElementAssistant::OnDoorOpen = nullptr;
}

void TriggerCheckSpeed::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("CheckBusSpeed", &TriggerCheckSpeed::CheckBusSpeedOp);
    e.Field("speedThreshold", &TriggerCheckSpeed::speedThreshold);
    e.Field("checkIteration", &TriggerCheckSpeed::checkIteration);
    e.Property<TriggerCheckSpeed, bool>("isInside", [](const TriggerCheckSpeed& t) { return t.isInside(); });
}
