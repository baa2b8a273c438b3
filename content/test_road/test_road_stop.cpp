/*
 * Lends the stop's own event to the bus's shared OnDoorOpen while the player is inside the
 * trigger, and withdraws it on leaving or destruction.
 */
#include "content/test_road/test_road_stop.h"

#include "core/bus_element_assistant.h"

namespace content {

void TestRoadStop::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    BusElementAssistant::OnDoorOpen = &onArrive;
    BusElementAssistant::ToggleDoorButton(true);
}

void TestRoadStop::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // Cleared only if it is still this stop's event, so one set by another stop meanwhile is left
    // alone.
    if (BusElementAssistant::OnDoorOpen.get() == &onArrive) BusElementAssistant::OnDoorOpen = nullptr;
    BusElementAssistant::ToggleDoorButton(false);
}

void TestRoadStop::OnDestroy() {
    if (BusElementAssistant::OnDoorOpen.get() == &onArrive) BusElementAssistant::OnDoorOpen = nullptr;
}

void TestRoadStop::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("doorOpenings", &TestRoadStop::doorOpenings, false);
}

}  // namespace content
