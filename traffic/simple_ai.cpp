/*
 * Moves a light traffic car frame by frame: LateUpdate senses ahead, asks the junction gate, eases
 * the speed, turns and steps the car, and picks the next waypoint on arrival. A run ends through
 * the timer that OnEnable starts or at a waypoint without successors. Both ways settle the
 * registry's count through countedByRegistry before the object goes to the pool.
 */
#include "traffic/simple_ai.h"

#include <algorithm>
#include <cmath>

#include "traffic/ai_manager.h"
#include "traffic/object_pool.h"
#include "traffic/red_zone_sense.h"
#include "traffic/waypoint.h"

namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them. With 90
// degrees to go and a limit of 9, slerp gets the fraction 0.1. When the limit covers the rest, the
// target itself is returned, so the turn ends exactly; the tiny-angle test keeps the division away
// from zero.
engine::Quat RotateTowards(const engine::Quat& from, const engine::Quat& to, float maxDegrees) {
    // q and -q are the same rotation, hence the absolute value; the clamp keeps rounding above 1
    // from turning acos into NaN.
    const float cosHalf = std::clamp(std::fabs(glm::dot(from, to)), 0.0f, 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

void SimpleAI::StartRecycle(float delay) {
    Invoke("Recycling", delay);
}

void SimpleAI::CancelRecycle() {
    CancelInvoke("Recycling");
}

void SimpleAI::Recycling() {
    if (!go().activeInHierarchy()) return;  // already back in the pool
    if (countedByRegistry) AIManager::OnRecycle();
    countedByRegistry = false;
    ObjectPool::Recycle(gameObject());
}

void SimpleAI::ReturnToPool() {
    // A car the registry counted is counted back, or the registry would lose a place for good.
    if (countedByRegistry) AIManager::OnRecycle();
    countedByRegistry = false;
    // The lifetime timer may still be pending here and must not cut short the car's next run.
    CancelInvoke("Recycling");
    ObjectPool::Recycle(gameObject());
}

void SimpleAI::OnEnable() {
    isDamage = false;
    StartRecycle(kLifetime);
}

void SimpleAI::OnDisable() {
    gate_.LeaveAll(go());
}

void SimpleAI::OnCollisionEnter(engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) isDamage = true;
}

bool SimpleAI::Sense() const {
    const engine::Vec3 origin = go().position() + engine::kUp * kRayHeight;
    const engine::Vec3 forward = go().forward(), up = go().up();
    const float rays[4][2] = {{25, float(wideRayLength)},
                              {-25, float(wideRayLength)},
                              {7, float(tightRayLength)},
                              {-7, float(tightRayLength)}};
    for (const auto& r : rays) {
        const engine::Vec3 dir = glm::angleAxis(glm::radians(r[0]), up) * forward;
        engine::RaycastHit hit;  // the car's own body does not count
        if (engine::Physics::Raycast(world(), origin, dir, hit, r[1], obstacleLayer,
                                     engine::QueryTriggerInteraction::Ignore, gameObject()))
            return true;
    }
    // A red light ahead stops the car as an obstacle would; green clears the way.
    return ::traffic::RedZoneAhead(world(), origin, forward, float(tightRayLength));
}

void SimpleAI::LateUpdate() {
    const float dt = world().deltaTime();
    bool blocked = Sense();
    if (!isDamage) {
        const engine::Vec3 front = go().position() + go().forward() * kHalfLength;
        // MustWait stands left of the ||, so the gate is asked even when the rays have already
        // found something; its last argument tells it whether they were clear.
        blocked = gate_.MustWait(go(), waypoint, front, 2 * kHalfLength, speed * 0.5f, !blocked) || blocked;
    }
    if (blocked) {
        speed += (0.0f - speed) * std::clamp(dt * 2.5f, 0.0f, 1.0f);
    } else {
        canMove = true;
        // Closes a share of the gap each frame: at dt 0.02 that is 0.4% here but 5% when braking,
        // so the car slows far faster than it picks up.
        speed += (maxSpeed - speed) * std::clamp(dt * 0.2f, 0.0f, 1.0f);
    }
    if (!canMove || isDamage || !waypoint) return;
    const engine::Vec3 at = go().position();
    engine::Vec3 look = waypoint->go().position() - at;
    look.y = 0;
    if (glm::length(look) > 1e-4f) {
        look = glm::normalize(look);
        const engine::Quat want = glm::angleAxis(std::atan2(look.x, look.z), engine::kUp);
        go().SetRotation(RotateTowards(go().rotation(), want, dt * angularSpeed));
    }
    // At speed 25 and dt 0.02 the step is 0.25 m; the cap of 1 m keeps a long frame from throwing
    // the car far ahead.
    const float step = std::min(dt * speed * 0.5f, 1.0f);
    go().SetPosition(at + go().forward() * step);
    if (glm::distance(go().position(), waypoint->go().position()) < waypointArriveDistance) {
        angularSpeed = waypoint->targetAngularSpeed;
        if (waypoint->nextTargets.empty())
            ReturnToPool();
        else
            waypoint = gate_.NextAfter(waypoint);
    }
}

void SimpleAI::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("StartRecycle", &SimpleAI::StartRecycle);
    e.Op("CancelRecycle", &SimpleAI::CancelRecycle);
    e.Op("Recycling", &SimpleAI::Recycling);
    e.Op("SetNearPlayer", &SimpleAI::SetNearPlayer);
    e.Field("speed", &SimpleAI::speed);
    e.Field("maxSpeed", &SimpleAI::maxSpeed);
    e.Field("angularSpeed", &SimpleAI::angularSpeed);
    e.Field("canMove", &SimpleAI::canMove);
    e.Field("isDamage", &SimpleAI::isDamage);
    e.Field("nearPlayer", &SimpleAI::nearPlayer);
}
