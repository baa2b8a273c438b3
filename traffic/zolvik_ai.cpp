/*
 * Drives a vehicle along the waypoint graph by writing steering, gas and brake into its car
 * controller. Each fixed step Navigation turns the current waypoint and the last ray results into
 * requests, ApplyInputs limits and passes them on, and Sensing casts the rays for the following
 * step. The two halves meet in rayInput, ignoreWaypointNow and inBrakeZone. Depending on
 * canOvertake, the rays either steer the vehicle round things or only make it slow down.
 */
#include "traffic/zolvik_ai.h"

#include <algorithm>
#include <cmath>

#include "traffic/waypoint.h"
#include "world/misc_manager.h"

namespace {

const engine::Color kRayCast{1, 1, 1, 1};
const engine::Color kRayCounted{1, 0, 0, 1};

}  // namespace

void ZolvikAI::Awake() {
    carController = go().GetComponent<vehicle::CarController>();
    if (carController) carController->aiControlled = true;
}

void ZolvikAI::FixedUpdate() {
    if (!carController) return;
    Navigation();
    ApplyInputs(world().fixedDeltaTime());
    Sensing();
}

void ZolvikAI::Navigation() {
    const vehicle::CarController& car = *carController;
    const float speed = car.speed;
    if (!currentWaypoint) {
        // Nowhere to go: the vehicle stands where its path ended.
        steerInput = 0;
        gasInput = 0;
        brakeInput = 1;
        return;
    }
    engine::Vec3 target = currentWaypoint->go().position();
    // Levelled to the vehicle's own height, so that a waypoint set above or below the road does
    // not distort the distance or the steering.
    target.y = go().position().y;
    const engine::Vec3 p = go().InverseTransformPoint(target);
    const float distance = glm::length(p);
    // The sideways share of the distance, scaled by 1.5: a target 3 m to the side and 4 m ahead
    // gives 3 / 5 * 1.5 = 0.9. Full lock is reached at about 42 degrees off the nose. The test
    // guards against dividing by zero on top of the waypoint.
    const float s = distance > 0 ? std::clamp(p.x / distance * 1.5f, -1.0f, 1.0f) : 0.0f;

    // Going forward, a strong ray result replaces the waypoint's pull; otherwise the two add up.
    // In any other direction the signs flip, because a car backing up swings the opposite way.
    if (car.direction > 0)
        steerInput = std::clamp(ignoreWaypointNow ? rayInput : s + rayInput, -1.0f, 1.0f);
    else
        steerInput = std::clamp(-s - rayInput, -1.0f, 1.0f);

    if (inBrakeZone) {
        const float m = maximumSpeedInBrakeZone;
        if (m > 0) {
            // Brake and gas meet at zero at the zone's speed m. With m = 20, a speed of 30 gives
            // brake 0.5 and no gas, and a speed of 10 gives gas 0.5 and no brake.
            brakeInput = std::clamp((speed - m) / m, 0.0f, 1.0f);
            gasInput = car.changingGear ? 0.0f : std::clamp(1.0f - speed / m, 0.0f, 1.0f);
        } else {
            // A zone that asks for a standstill gets one.
            brakeInput = 1;
            gasInput = 0;
        }
    } else {
        // Outside a brake zone the vehicle brakes only for bends taken at speed, up to a quarter
        // at full lock.
        brakeInput = speed >= 25 ? 0.25f * std::fabs(steerInput) : 0.0f;
        if (car.changingGear)
            gasInput = 0;
        else
            gasInput = speed >= 10 ? std::clamp(std::fabs(rayInput) / 5.0f, 0.5f, 1.0f) : 1.0f;
    }

    // Checked last, so a newly drawn waypoint is steered for from the next step. At the end of a
    // path Next gives null, and the branch at the top then holds the vehicle.
    if (distance < static_cast<float>(nextWaypointPassRadius)) currentWaypoint = currentWaypoint->Next();
}

void ZolvikAI::ApplyInputs(float dt) {
    vehicle::CarController& car = *carController;
    const bool forward = car.direction > 0;
    float gas = gasInput;
    if (limitSpeed && maximumSpeed > 0) {
        const float fraction = std::clamp(car.speed / maximumSpeed, 0.0f, 1.0f);
        // Full gas up to 90% of maximumSpeed, then a linear fall to none at 100%. With a limit of
        // 50, a speed of 45 still gets all of it, 47.5 half and 50 nothing.
        gas *= std::clamp(10.0f * (1.0f - fraction), 0.0f, 1.0f);
    }
    car.gasInput = forward ? std::clamp(gas, 0.0f, 1.0f) : 0.0f;
    // Closes 40% of the gap per step at dt 0.02, and all of it once dt reaches 0.05.
    if (smoothedSteer)
        car.steerInput += (steerInput - car.steerInput) * std::clamp(dt * 20.0f, 0.0f, 1.0f);
    else
        car.steerInput = steerInput;
    // When the direction is not forward, the gas request goes out on the brake channel, and it is
    // gasInput, untouched by the speed limit above.
    car.brakeInput = std::clamp(forward ? brakeInput : gasInput, 0.0f, 1.0f);
}

// Takes the height of the front left wheel where there is one, so the drawn rays and those of
// BrakeCheck start at wheel level.
engine::Vec3 ZolvikAI::RayOrigin() const {
    engine::Vec3 origin = go().position();
    if (carController && carController->frontLeftWheel)
        origin.y = carController->frontLeftWheel->go().position().y;
    return origin;
}

void ZolvikAI::Sensing() {
    if (!canOvertake) {
        BrakeCheck();
        return;
    }
    fan_.Cast(world(), *carController, obstacleLayers, static_cast<float>(wideRayLength),
              static_cast<float>(tightRayLength), static_cast<float>(sideRayLength));
    const engine::Vec3 origin = RayOrigin();
    for (int i = 0; i < vehicle::RayFan::kCount; ++i) {
        const auto ray = static_cast<vehicle::RayFan::Ray>(i);
        MiscManager::DrawRay(origin,
                             vehicle::TurnedForward(go(), vehicle::RayFan::Angle(ray)) * fan_.distance[i],
                             fan_.counted[i] ? kRayCounted : kRayCast);
    }
    using R = vehicle::RayFan;
    // Something straight across the path (both rays of a pair) is not steered round: slow for it.
    if ((fan_.counted[R::Right25] && fan_.counted[R::Left25]) ||
        (fan_.counted[R::Right7] && fan_.counted[R::Left7])) {
        // Returning here leaves rayInput and ignoreWaypointNow as the step before set them, so the
        // steering does not jump while the vehicle slows.
        inBrakeZone = true;
        return;
    }
    inBrakeZone = false;
    raycasting = fan_.any;
    if (raycasting) {
        rayInput = fan_.sum;
        // Beyond 0.5 the way round the obstacle matters more than the waypoint, which could pull
        // the vehicle back into it.
        ignoreWaypointNow = std::fabs(rayInput) > 0.5f;
    } else {
        rayInput = 0;
        ignoreWaypointNow = false;
    }
}

void ZolvikAI::BrakeCheck() {
    const engine::Vec3 origin = RayOrigin();
    const float wide = static_cast<float>(wideRayLength);
    struct Ray {
        float angle, length;
    };
    // With wideRayLength 20 the middle ray reaches 14 and the two side rays 12. A length of zero
    // counts as no contact.
    const Ray rays[] = {{0, 0.7f * wide}, {sideAngle, 0.6f * wide}, {-sideAngle, 0.6f * wide}};
    bool any = false;
    for (const Ray& r : rays) {
        const engine::Vec3 dir = vehicle::TurnedForward(go(), r.angle);
        engine::RaycastHit hit;
        // Trigger volumes count here (a zone across the road slows the vehicle); its own body does not.
        const bool counted =
            r.length > 0 && engine::Physics::Raycast(world(), origin, dir, hit, r.length, obstacleLayers,
                                                     engine::QueryTriggerInteraction::Collide, gameObject());
        // No early exit after a contact, so that all three rays are cast and drawn.
        any = any || counted;
        MiscManager::DrawRay(origin, dir * (counted ? hit.distance : r.length),
                             counted ? kRayCounted : kRayCast);
    }
    // Rewritten each step, so the vehicle speeds up again as soon as the rays are clear.
    inBrakeZone = any;
}

void ZolvikAI::Expose(engine::Exposer& e) {
    e.Field("canOvertake", &ZolvikAI::canOvertake);
    e.Field("wideRayLength", &ZolvikAI::wideRayLength);
    e.Field("tightRayLength", &ZolvikAI::tightRayLength);
    e.Field("sideRayLength", &ZolvikAI::sideRayLength);
    e.Field("sideAngle", &ZolvikAI::sideAngle);
    e.Field("rayInput", &ZolvikAI::rayInput);
    e.Field("raycasting", &ZolvikAI::raycasting);
    e.Field("steerInput", &ZolvikAI::steerInput);
    e.Field("gasInput", &ZolvikAI::gasInput);
    e.Field("brakeInput", &ZolvikAI::brakeInput);
    e.Field("limitSpeed", &ZolvikAI::limitSpeed);
    e.Field("maximumSpeed", &ZolvikAI::maximumSpeed);
    e.Field("smoothedSteer", &ZolvikAI::smoothedSteer);
    e.Field("maximumSpeedInBrakeZone", &ZolvikAI::maximumSpeedInBrakeZone);
    e.Field("inBrakeZone", &ZolvikAI::inBrakeZone);
    e.Field("nextWaypointPassRadius", &ZolvikAI::nextWaypointPassRadius);
    e.Field("ignoreWaypointNow", &ZolvikAI::ignoreWaypointNow);
}
