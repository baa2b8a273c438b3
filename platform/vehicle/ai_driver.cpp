// The AI driver base, its route container, brake-zone volumes and the obstacle ray fan.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/vehicle.h"

namespace vehicle {

using engine::Vec3;

// A positive angle swings the forward axis toward the object's right, the same sense as the angles
// of RayFan.
engine::Vec3 TurnedForward(const engine::GameObject& obj, float degrees) {
    engine::Quat turn = glm::angleAxis(glm::radians(degrees), obj.up());
    return turn * obj.forward();
}

// --- Ray fan ---------------------------------------------------------------------------------------

float RayFan::Angle(Ray r) {
    static constexpr float kAngles[kCount] = {25, -25, 7, -7, 90, -90};
    return kAngles[r];
}

// Each sign is opposite to the side its ray points to, so a hit on the right yields a push to the
// left. The values are looked up by the same index as the angles, so both tables must keep the
// order of the Ray enum.
float RayFan::NearValue(Ray r) {
    static constexpr float kNear[kCount] = {-0.5f, 0.5f, -1, 1, -1, 1};
    return kNear[r];
}

// Rewrites the whole fan on each call. A hit contributes its ray's near value scaled by closeness:
// with a wide length of 20, a hit at 5 on the right adds -0.5 · (1 - 0.25) = -0.375. A length of
// zero or less switches that pair of rays off.
void RayFan::Cast(engine::World& w, const CarController& car, std::uint32_t mask, float wideRayLength,
                  float tightRayLength, float sideRayLength) {
    const engine::GameObject& self = car.go();
    // Turning the forward axis by a about the up axis: forward · cos a + right · sin a.
    static const auto kCosSin = [] {
        // Worked out once, on the first call, because the angles are constants; later casts need
        // no trigonometry.
        std::array<engine::Vec2, kCount> cs{};
        for (int i = 0; i < kCount; ++i) {
            float a = glm::radians(Angle(static_cast<Ray>(i)));
            cs[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return cs;
    }();
    const Vec3 forward = self.forward(), right = self.right();
    Vec3 origin = self.position();
    // Rays start at the height of the front left wheel. Until the controller has found that wheel,
    // half a unit above the object's origin stands in.
    origin.y = car.frontLeftWheel ? car.frontLeftWheel->gameObject()->position().y : origin.y + 0.5f;
    const float lengths[kCount] = {wideRayLength,  wideRayLength, tightRayLength,
                                   tightRayLength, sideRayLength, sideRayLength};
    any = false;
    sum = 0;
    for (int i = 0; i < kCount; ++i) {
        Ray r = static_cast<Ray>(i);
        counted[i] = false;
        // A ray that hits nothing keeps its full length as distance and contributes nothing.
        distance[i] = lengths[i];
        contribution[i] = 0;
        if (lengths[i] <= 0) continue;
        engine::RaycastHit hit;
        // Triggers and the vehicle's own body never count.
        const engine::Vec2 cs = kCosSin[static_cast<std::size_t>(i)];
        if (!engine::Physics::Raycast(w, origin, forward * cs.x + right * cs.y, hit, lengths[i], mask,
                                      engine::QueryTriggerInteraction::Ignore, &self))
            continue;
        counted[i] = true;
        distance[i] = hit.distance;
        contribution[i] = NearValue(r) * (1.0f - std::clamp(hit.distance / lengths[i], 0.0f, 1.0f));
        // The sum is not limited to -1..1: three rays hitting at zero distance on the right give
        // -2.5. Navigation clamps after mixing it in.
        sum += contribution[i];
        any = true;
    }
}

// --- Route and brake zones -------------------------------------------------------------------------

void AIRoute::Expose(engine::Exposer& e) {
    e.Field("loop", &AIRoute::loop);
}

// Explicit points take precedence; the child objects serve as the route only while that list is
// empty.
int AIRoute::Count() const {
    return points.empty() ? go().childCount() : static_cast<int>(points.size());
}

engine::GameObject* AIRoute::At(int i) const {
    int n = Count();
    if (n == 0) return nullptr;
    // The second modulo brings negative indices into range: with n = 4, i = -1 becomes (-1 + 4) %
    // 4 = 3.
    if (loop) i = ((i % n) + n) % n;
    if (i < 0 || i >= n) return nullptr;
    return points.empty() ? go().GetChild(i) : points[static_cast<std::size_t>(i)];
}

// Compares squared distances, which order the same as real ones and need no root. The first of
// equally near points wins. An empty route also returns 0, so the result still has to go through
// At.
int AIRoute::Nearest(const Vec3& p) const {
    int best = 0;
    float bestD = 1e30f;
    for (int i = 0; i < Count(); ++i) {
        engine::GameObject* wp = At(i);
        if (!wp) continue;
        Vec3 d = wp->position() - p;
        float dd = glm::dot(d, d);
        if (dd < bestD) {
            bestD = dd;
            best = i;
        }
    }
    return best;
}

void BrakeZone::Expose(engine::Exposer& e) {
    e.Field("targetSpeed", &BrakeZone::targetSpeed);
}

// --- The driver ------------------------------------------------------------------------------------

void AIDriver::Expose(engine::Exposer& e) {
    e.Field("rayInput", &AIDriver::rayInput, false);
    e.Field("raycasting", &AIDriver::raycasting, false);
    e.Field("ignoreWaypointNow", &AIDriver::ignoreWaypointNow, false);
    e.Field("inBrakeZone", &AIDriver::inBrakeZone);
    e.Field("maximumSpeedInBrakeZone", &AIDriver::maximumSpeedInBrakeZone);
    e.Field("currentWaypoint", &AIDriver::currentWaypoint);
    e.Field("maximumSpeed", &AIDriver::maximumSpeed);
    e.Field("wideRayLength", &AIDriver::wideRayLength);
    e.Field("tightRayLength", &AIDriver::tightRayLength);
    e.Field("sideRayLength", &AIDriver::sideRayLength);
}

void AIDriver::Awake() {
    carController = go().GetComponent<CarController>();
    // This makes the controller skip its player input, which would otherwise overwrite what
    // ApplyInputs writes.
    if (carController) carController->aiControlled = true;
}

engine::GameObject* AIDriver::CurrentTarget() const {
    return route ? route->At(currentWaypoint) : nullptr;
}

// Navigation steers with the ray result of the previous step, since the rays are cast after it.
// Resetting runs last because it judges the pedals Navigation has just set.
void AIDriver::FixedUpdate() {
    if (!carController || !carController->canControl) return;
    float dt = world().fixedDeltaTime();
    Navigation(dt);
    FixedRaycasts();
    ApplyInputs(dt);
    Resetting(dt);
}

void AIDriver::Navigation(float dt) {
    const CarController& car = *carController;
    float speed = car.speed;
    engine::GameObject* target = CurrentTarget();
    float s = 0;
    if (target) {
        Vec3 tp = target->position();
        // Taking the vehicle's own height keeps a waypoint above or below the road from weakening
        // the steering or staying out of the pass radius.
        tp.y = go().position().y;
        Vec3 p = go().InverseTransformPoint(tp);
        float len = glm::length(p);
        // Steering follows the sine of the angle to the target: 3 to the right and 4 ahead gives 3
        // / 5 · 1.5 = 0.9. Full lock is reached at about 42 degrees.
        if (len > 0) s = std::clamp(p.x / len * 1.5f, -1.0f, 1.0f);
        if (len < nextWaypointPassRadius) {
            // Past the last waypoint of an open route there is no target: the driver stops there.
            int next = currentWaypoint + 1;
            // The new index counts from the next step; this step still drives toward the point
            // just passed. With 4 points on a loop, 3 moves on to 4 % 4 = 0.
            currentWaypoint = route->loop ? next % std::max(route->Count(), 1) : next;
        }
    }
    // In reverse the signs flip, because the same lock swings the nose the other way when the
    // vehicle rolls backwards.
    if (car.direction > 0)
        steerInput = std::clamp(ignoreWaypointNow ? rayInput : s + rayInput, -1.0f, 1.0f);
    else
        steerInput = std::clamp(-s - rayInput, -1.0f, 1.0f);

    if (!target) {
        gasInput = 0;
        brakeInput = 1;
        return;
    }
    if (inBrakeZone) {
        float m = maximumSpeedInBrakeZone;
        // A limit of zero means stop, and is handled apart because the formulas below divide by m.
        if (m <= 0) {
            brakeInput = 1;
            gasInput = 0;
        } else {
            // With m = 20, a speed of 30 brakes at 0.5 with no gas, and a speed of 15 gives 0.25
            // gas with no brake.
            brakeInput = std::clamp((speed - m) / m, 0.0f, 1.0f);
            gasInput = car.changingGear ? 0.0f : std::clamp(1.0f - speed / m, 0.0f, 1.0f);
        }
        return;
    }
    // Cruise: slower the harder it steers; ease off near the target speed, brake above it.
    float targetSpeed = maximumSpeed + (cornerSpeed - maximumSpeed) * std::fabs(steerInput);
    // With maximumSpeed 50, cornerSpeed 20 and half lock, the target is 35. At 33 the gas would be
    // 0.25 and is raised to 0.3; from 35 to 39 the vehicle coasts; at 44 it brakes at 0.5.
    gasInput = speed < targetSpeed ? std::clamp((targetSpeed - speed) / 8.0f, 0.3f, 1.0f) : 0.0f;
    brakeInput = speed > targetSpeed + 4 ? std::clamp((speed - targetSpeed - 4) / 10.0f, 0.0f, 1.0f) : 0.0f;
    (void)dt;
}

void AIDriver::FixedRaycasts() {
    fan_.Cast(world(), *carController, obstacleLayers, static_cast<float>(wideRayLength),
              static_cast<float>(tightRayLength), static_cast<float>(sideRayLength));
    raycasting = fan_.any;
    if (raycasting) {
        rayInput = fan_.sum;
        // Above half strength the obstacle alone steers in the next Navigation, so the pull of the
        // waypoint cannot cancel the evasion.
        ignoreWaypointNow = std::fabs(rayInput) > 0.5f;
    } else {
        rayInput = 0;
        ignoreWaypointNow = false;
    }
}

void AIDriver::ApplyInputs(float) {
    CarController& car = *carController;
    car.gasInput = std::clamp(gasInput, 0.0f, 1.0f);
    car.brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
    car.steerInput = std::clamp(steerInput, -1.0f, 1.0f);
}

void AIDriver::Resetting(float dt) {
    CarController& car = *carController;
    // While reversing, the stuck check is suspended. Navigation goes on giving gas, which the
    // controller turns into backward drive until the timer runs out.
    if (reverseTimer > 0) {
        reverseTimer -= dt;
        if (reverseTimer <= 0) {
            reverseTimer = 0;
            car.SetDirection(1);
            stuckTimer = 0;
        }
        return;
    }
    // Standing still by intent, in a brake zone or without a target, must not count as being
    // stuck.
    bool wantsToMove = gasInput > 0.1f && brakeInput < 0.1f && !inBrakeZone && CurrentTarget();
    if (wantsToMove && car.speed < stuckSpeed)
        stuckTimer += dt;
    else
        stuckTimer = 0;
    // The time has to build up without a break: one step at or above stuckSpeed sets it back to
    // zero.
    if (stuckTimer >= stuckTime) {
        stuckTimer = 0;
        reverseTimer = reverseTime;
        car.SetDirection(-1);
    }
}

void AIDriver::OnTriggerEnter(engine::Collider& other) {
    if (auto* zone = other.go().GetComponent<BrakeZone>()) {
        ++brakeZonesInside_;
        inBrakeZone = true;
        // The zone entered last sets the limit.
        maximumSpeedInBrakeZone = zone->targetSpeed;
    }
}

void AIDriver::OnTriggerExit(engine::Collider& other) {
    if (!other.go().GetComponent<BrakeZone>()) return;
    // Overlapping zones: the driver is out once it has left the last of them.
    brakeZonesInside_ = std::max(brakeZonesInside_ - 1, 0);
    if (brakeZonesInside_ > 0) return;
    inBrakeZone = false;
    maximumSpeedInBrakeZone = 0;
}

}  // namespace vehicle
