/*
 * Copies the bus's x and z once per enabling, without following it afterwards; with no bus the
 * camera stays put.
 */
#include "presentation/minimap_camera.h"

#include "core/bus_element_assistant.h"

void MinimapCamera::OnEnable() {
    vehicle::CarController* bus = BusElementAssistant::Vehicle();
    if (!bus) return;
    const engine::Vec3 at = bus->go().position();
    engine::Vec3 p = go().position();
    p.x = at.x;
    p.z = at.z;
    go().SetPosition(p);
}
