/*
 * Walks the crowd points in one pass, placing an uncounted vehicle from AIManager on each free one
 * and turning it towards the point's target.
 */
#include "traffic/ai_spawner2.h"

#include "traffic/ai_manager.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/crowd_point.h"
#include "traffic/waypoint.h"

void AISpawner2::Populate() {
    engine::log::Info("Populate");
    for (CrowdPoint* point : cp) {
        if (!point) continue;
        // A zero mask skips the test, so every point then counts as free.
        if (mask && engine::Physics::CheckSphere(world(), point->go().position() + engine::kUp, kClearRadius,
                                                 mask, engine::QueryTriggerInteraction::Ignore))
            continue;
        AIWheelDrive* car = AIManager::GetAI(false);
        if (!car) continue;
        car->waypoint = point->target;
        car->go().SetPosition(point->go().position());
        if (point->target) {
            engine::Vec3 look = point->target->go().position();
            // Looking at the car's own height keeps it from pitching; a target directly above or
            // below gives no direction to turn to.
            look.y = car->go().position().y;
            if (glm::distance(look, car->go().position()) > 1e-3f) car->go().LookAt(look);
        }
    }
}

void AISpawner2::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Populate", &AISpawner2::Populate);
}
