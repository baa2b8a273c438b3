/*
 * Tries a few random waypoints and puts one pooled car on the first that passes the checks. Each
 * failed check costs one attempt, and a call may end without placing a car.
 */
#include "traffic/simple_ai_spawner.h"

#include <cmath>

#include "traffic/object_pool.h"
#include "traffic/simple_ai.h"
#include "traffic/waypoint.h"

void SimpleAISpawner::Spawn() {
    if (wp.empty() || cars.empty()) return;
    engine::Random& r = world().random();
    for (int i = 0; i < attempts; ++i) {
        Waypoint* w = wp[static_cast<std::size_t>(r.Range(0, static_cast<int>(wp.size())))];
        if (!w) continue;
        const engine::Vec3 at = w->go().position();
        // A mask of 0 switches this check off; the same holds for playerMask below.
        if (mask && engine::Physics::CheckSphere(world(), at + engine::kUp, kClearRadius, mask,
                                                 engine::QueryTriggerInteraction::Ignore))
            continue;
        if (playerMask && engine::Physics::CheckSphere(world(), at + engine::kUp, kPlayerClear, playerMask,
                                                       engine::QueryTriggerInteraction::Ignore))
            continue;
        // Next draws at random on each call, so the result is kept: the car must face the same
        // successor that it then drives to.
        Waypoint* next = w->Next();
        if (!next) continue;
        const engine::Prefab* tpl = cars[static_cast<std::size_t>(r.Range(0, static_cast<int>(cars.size())))];
        if (!tpl) continue;
        engine::Vec3 d = next->go().position() - at;
        d.y = 0;
        // With the successor directly above, below or on this spot there is no heading to take, so
        // the waypoint's own rotation serves.
        const engine::Quat rot =
            glm::length(d) > 1e-4f ? glm::angleAxis(std::atan2(d.x, d.z), engine::kUp) : w->go().rotation();
        SimpleAI* car = ObjectPool::Spawn<SimpleAI>(world(), *tpl, at, rot, nullptr);
        if (!car) continue;
        car->waypoint = next;
        // The registry did not count this car, so its recycling must not count one back.
        car->countedByRegistry = false;
        ++placed;
        return;
    }
}

void SimpleAISpawner::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Spawn", &SimpleAISpawner::Spawn);
    e.Field("attempts", &SimpleAISpawner::attempts);
    e.Field("placed", &SimpleAISpawner::placed, false);
}
