/*
 * Feeds vehicles from the registry onto one spawn point over time. Populate starts the Release
 * coroutine, which makes totalAI attempts, one per kInterval, each needing a clear point and room
 * under the AIManager limit.
 */
#include "traffic/crowd_area.h"

#include "traffic/ai_manager.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/waypoint.h"

void CrowdArea::Populate() {
    StartCoroutine(Release());
}

engine::Routine CrowdArea::Release() {
    for (int i = 0; i < totalAI; ++i) {
        const engine::Vec3 at = spawnPoint ? spawnPoint->go().position() + engine::kUp : engine::Vec3{0.0f};
        const bool taken =
            spawnPoint &&
            ((mask && engine::Physics::CheckSphere(world(), at, kClearRadius, mask,
                                                   engine::QueryTriggerInteraction::Ignore)) ||
             (playerMask && engine::Physics::CheckSphere(world(), at, kPlayerClearRadius, playerMask,
                                                         engine::QueryTriggerInteraction::Ignore)));
        if (spawnPoint && !taken)
            if (AIWheelDrive* car = AIManager::AI()) {
                car->go().SetPositionAndRotation(spawnPoint->go().position(), spawnPoint->go().rotation());
                car->waypoint = spawnPoint->Next();
            }
        // The wait follows failed attempts too, which gives the point time to clear.
        co_await engine::WaitForSeconds(kInterval);
    }
}

void CrowdArea::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Populate", &CrowdArea::Populate);
    e.Field("totalAI", &CrowdArea::totalAI);
}
