/*
 * Spawn copies the waypoints into wpBackup and starts Burst, which draws from that copy without
 * replacement and asks AIManager for a vehicle on each clear spot.
 */
#include "traffic/ai_spawner.h"

#include "traffic/ai_manager.h"
#include "traffic/waypoint.h"

void AISpawner::Spawn() {
    wpBackup = wp;
    StartCoroutine(Burst());
}

Waypoint* AISpawner::DrawWaypoint() {
    if (wpBackup.empty()) return nullptr;
    const int i = world().random().Range(0, static_cast<int>(wpBackup.size()));
    Waypoint* w = wpBackup[static_cast<std::size_t>(i)];
    wpBackup.erase(wpBackup.begin() + i);
    return w;
}

engine::Routine AISpawner::Burst() {
    // The upper bound is left out: ten waypoints give 3 to 9 attempts.
    const int attempts = world().random().Range(3, static_cast<int>(wp.size()));
    for (int i = 0; i < attempts; ++i) {
        if (wpBackup.empty()) wpBackup = wp;
        Waypoint* w = DrawWaypoint();
        if (!w) continue;
        if (engine::Physics::CheckSphere(world(), w->go().position(), kClearRadius, mask,
                                         engine::QueryTriggerInteraction::Ignore)) {
            engine::log::Info("overlap");
            // A blocked spot uses up its attempt but skips the pause, so the next waypoint is
            // tried at once.
            continue;
        }
        AIManager::SpawnOn(w);
        co_await engine::WaitForSeconds(1);
    }
}

void AISpawner::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Spawn", &AISpawner::Spawn);
    e.Field("maxCar", &AISpawner::maxCar);
}
