/*
 * Puts a bus that has run out of waypoints back at the start of its route, provided the player is
 * far enough from both places.
 */
#include "traffic/route_restart.h"

#include <cmath>

#include "platform/vehicle.h"
#include "traffic/zolvik_bus_ai.h"

void RouteRestart::FixedUpdate() {
    if (!driver || !driver->route || !driver->carController || driver->CurrentTarget()) return;
    wait_ -= world().fixedDeltaTime();
    if (wait_ > 0) return;
    // Set before the checks below, so a refused attempt also waits a full interval.
    wait_ = checkEvery;
    engine::GameObject* first = driver->route->At(0);
    engine::GameObject* second = driver->route->At(1);
    if (!first || !second) return;
    if (const engine::GameObject* player = world().FindWithTag("Player")) {
        const engine::Vec3 p = player->position();
        if (glm::distance(p, go().position()) < awayDistance ||
            glm::distance(p, first->position()) < awayDistance)
            return;
    }
    engine::Vec3 heading = second->position() - first->position();
    heading.y = 0;
    // Yaw is measured from +z toward +x: a heading of (1, 0, 0) gives 90 degrees.
    const float yaw = glm::degrees(std::atan2(heading.x, heading.z));
    driver->carController->Teleport(first->position() + engine::Vec3{0, 0.05f, 0}, engine::Euler(0, yaw, 0));
    // The bus already stands on waypoint 0, so it drives for the second one.
    driver->currentWaypoint = 1;
    ++restarts;
}

void RouteRestart::Expose(engine::Exposer& e) {
    e.Field("awayDistance", &RouteRestart::awayDistance);
    e.Field("restarts", &RouteRestart::restarts, false);
}
