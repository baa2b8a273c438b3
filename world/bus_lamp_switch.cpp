/*
 * Passes the street-lamp state on to the bus's lights; `lit` records it even without a bus.
 */
#include "world/bus_lamp_switch.h"

#include "core/bus_element_assistant.h"

void BusLampSwitch::Awake() {
    if (!bus) bus = go().GetComponent<BusElementAssistant>();
}

void BusLampSwitch::ShowLamp(bool on) {
    lit = on;
    if (!bus) return;
    bus->CheckLight(on);
    bus->SetLampOn(on);
}
