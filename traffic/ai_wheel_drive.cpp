#include "traffic/ai_wheel_drive.h"

#include <algorithm>
#include <cmath>

#include "traffic/ai_manager.h"
#include "traffic/object_pool.h"
#include "traffic/red_zone_sense.h"
#include "traffic/waypoint.h"

namespace {

constexpr float kSweepClearance = 0.25f;  // m of the swept ball's underside over the vehicle's base
constexpr float kSweepSetBack = 0.8f;     // m behind the sensor where the sweep starts

// Forward turned by `degrees` about up (positive to the right seen from above).
engine::Vec3 Turned(const engine::Vec3& forward, const engine::Vec3& right, float degrees) {
    const float a = glm::radians(degrees);
    return forward * std::cos(a) + right * std::sin(a);
}

}  // namespace

void AIWheelDrive::StartRecycle(float delay) {
    CancelInvoke("Recycling");
    recycling = true;
    Invoke("Recycling", delay);
}

void AIWheelDrive::CancelRecycle() {
    recycling = false;
    CancelInvoke("Recycling");
}

void AIWheelDrive::Recycling() {
    CancelInvoke("Recycling");
    recycling = false;
    if (!go().activeInHierarchy()) return;  // already back in the pool
    if (countedByRegistry) AIManager::OnRecycle();
    countedByRegistry = false;
    ObjectPool::Recycle(gameObject());
}

void AIWheelDrive::StiffMove() {
    if (!waypoint) return;
    const engine::Vec3 target = waypoint->go().position();
    const engine::Vec3 at = go().position();
    const engine::Vec3 d = target - at;
    const float distance = glm::length(d);
    const float step = stiffSpeed * world().deltaTime();
    go().SetPosition(distance <= step || distance <= 0 ? target : at + d / distance * step);
    engine::Vec3 look = target - go().position();
    look.y = 0;
    if (glm::length(look) > 1e-4f) go().LookAt(go().position() + look);
}

void AIWheelDrive::OnEnable() {
    avoiding = false;
    braking = false;
    targetTorque = 0;
    // A pooled body comes back with the motion it had when it was put away; it is stopped at its
    // first frame, once the physics has it again.
    stopBody_ = true;
}

void AIWheelDrive::OnDisable() {
    gate_.LeaveAll(go());
}

void AIWheelDrive::Start() {
    if (sensor) length_ = std::max(2.0f * go().InverseTransformPoint(sensor->position()).z, 1.0f);
    m_Wheels = go().GetComponentsInChildren<vehicle::WheelCollider>(true);
    front_.clear();
    for (auto* w : m_Wheels) front_.push_back(IsFront(*w) ? 1 : 0);
}

bool AIWheelDrive::IsFront(const vehicle::WheelCollider& w) const {
    return go().InverseTransformPoint(w.go().position()).z > 0;
}

void AIWheelDrive::Update() {
    if (stopBody_) {
        stopBody_ = false;
        if (auto* rb = go().GetComponent<engine::Rigidbody>()) {
            rb->SetVelocity(engine::Vec3{0.0f});
            rb->SetAngularVelocity(engine::Vec3{0.0f});
        }
    }
    Sense();
    Steer();
    CheckArrival();
    Drive(world().deltaTime());
}

void AIWheelDrive::Sense() {
    avoiding = false;
    obstacleRay = -1;
    obstacle = nullptr;
    const engine::Vec3 origin = sensor ? sensor->position() : go().position() + go().up() * 0.5f;
    const engine::Vec3 forward = go().forward(), right = go().right();
    struct Ray {
        float angle, length;
    };
    const Ray normal[] = {{0, longRayLength}, {-25, mediumRayLength}, {25, mediumRayLength}};
    const Ray avoid[] = {
        {80, shortRayLength}, {-80, shortRayLength}, {7, longRayLength}, {-7, longRayLength}};
    const Ray* rays = canAvoid ? avoid : normal;
    const int count = canAvoid ? 4 : 3;
    bool hit = false;
    for (int i = 0; i < count && !hit; ++i) {
        if (rays[i].length <= 0) continue;
        engine::RaycastHit h;
        const engine::Vec3 dir = Turned(forward, right, rays[i].angle);
        if (!canAvoid && i == 0 && sweepRadius > 0) {
            // Swept high enough that the ball clears the kerbs and the road's edge, from a little way
            // back inside the vehicle's own body (which it does not see): a query that starts inside
            // another body misses it, and a vehicle whose nose touches another would drive on into it.
            engine::Vec3 from = origin - dir * kSweepSetBack;
            from.y = std::max(from.y, go().position().y + sweepRadius + kSweepClearance);
            hit = engine::Physics::SphereCast(world(), from, sweepRadius, dir, h,
                                              rays[i].length + kSweepSetBack, obstacleLayer,
                                              engine::QueryTriggerInteraction::Ignore, gameObject());
            if (hit) obstacleRay = i, obstacle = h.gameObject;
            continue;
        }
        hit = engine::Physics::Raycast(world(), origin, dir, h, rays[i].length, obstacleLayer,
                                       engine::QueryTriggerInteraction::Ignore, gameObject());
        if (hit) obstacleRay = i, obstacle = h.gameObject;
    }
    // A red light ahead stops the car as an obstacle would; green clears the way.
    if (!hit) hit = ::traffic::RedZoneAhead(world(), origin, forward, longRayLength);
    // So does a junction box that is not clear for the curve it will drive.
    waitingAtJunction =
        gate_.MustWait(go(), waypoint, origin, length_, std::max(currentSpeed, 0.0f) / 3.6f, !hit);
    if (waitingAtJunction) hit = true;
    if (!hit) {
        braking = false;
        const bool sharpTurn = currentSpeed > 10 && std::fabs(targetSteerAngle) > maxAngle * 0.5f;
        targetTorque = currentSpeed >= maxSpeed || sharpTurn ? 0.0f : maxTorque;
    } else if (canAvoid) {
        avoiding = true;
    } else {
        targetTorque = 0;
        if (currentSpeed > 0) braking = true;
    }
}

void AIWheelDrive::Steer() {
    if (!waypoint) return;
    const engine::Vec3 p = go().InverseTransformPoint(waypoint->go().position());
    const float length = glm::length(p);
    if (length > 1e-6f) targetSteerAngle = p.x / length * maxAngle;
}

void AIWheelDrive::CheckArrival() {
    if (!waypoint) return;
    if (glm::distance(go().position(), waypoint->go().position()) < ArriveDistance()) {
        waypoint = gate_.NextAfter(waypoint);
        // A lane that ends here leads nowhere: the vehicle leaves the traffic rather than stand in it.
        if (!waypoint && !IsInvoking("Recycling")) StartRecycle(0);
    }
}

void AIWheelDrive::Drive(float dt) {
    if (m_Wheels.empty()) return;
    vehicle::WheelCollider* first = m_Wheels.front();
    first->ConfigureVehicleSubsteps(criticalSpeed, stepsBelow, stepsAbove);
    currentSpeed = first->radius * 6.2831855f * first->rpm() * 60.0f / 1000.0f;
    const float brake = braking ? brakeTorque : 0.0f;
    const float blend = std::clamp(dt * turnSpeed, 0.0f, 1.0f);
    for (std::size_t i = 0; i < m_Wheels.size(); ++i) {
        vehicle::WheelCollider* w = m_Wheels[i];
        if (front_[i]) {
            w->steerAngle += (targetSteerAngle - w->steerAngle) * blend;
            w->GetWorldPose(frontPos, frontRot);
            if (frontWheels.size() >= 2) {
                frontWheels[0]->SetRotation(frontRot);
                frontWheels[1]->SetRotation(frontRot);
            }
            w->motorTorque = driveType == DriveType::RearWheelDrive ? 0.0f : targetTorque;
        } else {
            w->GetWorldPose(rearPos, rearRot);
            if (rearWheels.size() >= 2) {
                rearWheels[0]->SetRotation(rearRot);
                rearWheels[1]->SetRotation(rearRot);
            }
            if (extraWheel.size() >= 2) {
                extraWheel[0]->SetRotation(rearRot);
                extraWheel[1]->SetRotation(rearRot);
            }
            w->motorTorque = driveType == DriveType::FrontWheelDrive ? 0.0f : targetTorque;
        }
        w->brakeTorque = brake;
    }
}

void AIWheelDrive::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("StartRecycle", &AIWheelDrive::StartRecycle);
    e.Op("CancelRecycle", &AIWheelDrive::CancelRecycle);
    e.Op("Recycling", &AIWheelDrive::Recycling);
    e.Op("StiffMove", &AIWheelDrive::StiffMove);
    e.Message("SetWaypoint", &AIWheelDrive::SetWaypoint);
    e.Field("maxAngle", &AIWheelDrive::maxAngle);
    e.Field("maxTorque", &AIWheelDrive::maxTorque);
    e.Field("brakeTorque", &AIWheelDrive::brakeTorque);
    e.Field("arriveDistance", &AIWheelDrive::arriveDistance);
    e.Field("mediumRayLength", &AIWheelDrive::mediumRayLength);
    e.Field("longRayLength", &AIWheelDrive::longRayLength);
    e.Field("shortRayLength", &AIWheelDrive::shortRayLength);
    e.Field("sweepRadius", &AIWheelDrive::sweepRadius);
    e.Field("targetSteerAngle", &AIWheelDrive::targetSteerAngle);
    e.Field("targetTorque", &AIWheelDrive::targetTorque);
    e.Field("turnSpeed", &AIWheelDrive::turnSpeed);
    e.Field("currentSpeed", &AIWheelDrive::currentSpeed);
    e.Field("maxSpeed", &AIWheelDrive::maxSpeed);
    e.Field("stiffSpeed", &AIWheelDrive::stiffSpeed);
    e.Field("canAvoid", &AIWheelDrive::canAvoid);
    e.Field("avoiding", &AIWheelDrive::avoiding);
    e.Field("braking", &AIWheelDrive::braking);
    e.Field("recycling", &AIWheelDrive::recycling);
    e.Field("driveType", &AIWheelDrive::driveType);
}
