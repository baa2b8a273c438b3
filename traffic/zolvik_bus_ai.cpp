/*
 * Each physics step, FixedRaycasts turns what lies ahead into the brake and steering inputs of the
 * base driver. It first prunes lampZones_, the list of red-light zones that the trigger handlers
 * fill, because inTrafficLamp is derived from that list and decides whether the light is looked
 * for at all. The base class keeps its own brake-zone handling, so the trigger handlers call it
 * first.
 */
#include "traffic/zolvik_bus_ai.h"

#include <algorithm>
#include <cmath>

#include "traffic/red_zone_sense.h"

namespace {

constexpr const char* kLampTag = "TrafficLamp";

}  // namespace

void ZolvikBusAI::OnEnable() {
    // The mask is built only here: a later change to canOvertake or either layer set reaches the
    // fan at the next enable.
    layerMask = canOvertake ? (obstacleLayers | vehicleLayer) : obstacleLayers;
    lampZones_.reserve(4);
}

void ZolvikBusAI::OnDisable() {
    // Put away, the bus reports no exits: it comes back outside every zone.
    lampZones_.clear();
    inTrafficLamp = false;
    heldAtRedLight = false;
}

// Has to run before FixedRaycasts reads inTrafficLamp, or a zone that vanished without an exit
// would go on suppressing the look for red lights.
void ZolvikBusAI::ForgetSwitchedOffZones() {
    std::erase_if(lampZones_,
                  [](const engine::Ref<engine::GameObject>& z) { return !z || !z->activeInHierarchy(); });
    inTrafficLamp = !lampZones_.empty();
}

bool ZolvikBusAI::RedLightAhead(const engine::Vec3& origin, float length) const {
    return ::traffic::RedZoneAhead(world(), origin, go().forward(), length);
}

void ZolvikBusAI::FixedRaycasts() {
    const float speed = carController->speed;
    // The reach grows with speed: with minRayLength 2.5, a speed of 50 gives 50 × 0.6 + 2.5 = 32.5
    // m.
    brakeRayLength = speed * 0.6f + minRayLength;
    ForgetSwitchedOffZones();

    engine::Vec3 nose = go().position() + go().forward() * noseOffset;
    // Cast at wheel height; without a front-left wheel the ray stays at the height of the object's
    // origin.
    if (carController->frontLeftWheel) nose.y = carController->frontLeftWheel->go().position().y;

    if (canOvertake) {
        fan_.Cast(world(), *carController, layerMask, static_cast<float>(wideRayLength),
                  static_cast<float>(tightRayLength), static_cast<float>(sideRayLength));
        raycasting = fan_.any;
        rayInput = raycasting ? fan_.sum : 0.0f;
        // A weak sum, up to 0.5 either way, leaves the waypoint in charge of the steering.
        ignoreWaypointNow = raycasting && std::fabs(rayInput) > 0.5f;
        // A red light ahead stops the overtaking bus too; brake-zone volumes rule otherwise.
        const bool red = !inTrafficLamp && RedLightAhead(nose, brakeRayLength);
        if (red) {
            inBrakeZone = true;
            maximumSpeedInBrakeZone = 0;
        } else if (heldAtRedLight) {
            // First step after a red hold: the hold overwrote the brake state, so it is rebuilt
            // from the volumes the bus is still inside.
            inBrakeZone = brakeZonesInside_ > 0;
            maximumSpeedInBrakeZone = inBrakeZone ? zoneSpeed_ : 0;
        }
        // Updated last, since the branch above needs the value of the step before.
        heldAtRedLight = red;
    } else {
        raycasting = false;
        rayInput = 0;
        ignoreWaypointNow = false;
        if (!inTrafficLamp) {
            engine::RaycastHit hit;
            const bool vehicleAhead =
                engine::Physics::Raycast(world(), nose, go().forward(), hit, brakeRayLength, vehicleLayer,
                                         engine::QueryTriggerInteraction::Ignore, gameObject());
            // The light is tested only when no vehicle blocks the way, so queueing behind another
            // vehicle is not a red-light hold and adds no stop.
            heldAtRedLight = !vehicleAhead && RedLightAhead(nose, brakeRayLength);
            inBrakeZone = vehicleAhead || heldAtRedLight;
            maximumSpeedInBrakeZone = 0;
        }
    }
    // One stop per wait: counted once the bus stands held, again only after it has got going.
    if (heldAtRedLight && speed < 0.5f && !stopCounted_) {
        ++redLightStops;
        stopCounted_ = true;
    }
    // The gap between 0.5 and 5 keeps creeping from counting twice: stopping, rolling at 3 and
    // stopping again is one stop.
    if (speed > 5) stopCounted_ = false;
}

void ZolvikBusAI::Resetting(float dt) {
    if (!inTrafficLamp) Super::Resetting(dt);
    if (carController->direction < 0 && !canReverse) carController->SetDirection(1);
}

void ZolvikBusAI::OnTriggerEnter(engine::Collider& other) {
    Super::OnTriggerEnter(other);
    // Read after the base handler, to remember the speed in force before a red light sets it to 0.
    if (other.go().GetComponent<vehicle::BrakeZone>()) zoneSpeed_ = maximumSpeedInBrakeZone;
    if (!other.go().CompareTag(kLampTag)) return;
    engine::GameObject* zone = other.gameObject();
    // Listed once per object, even if several of its colliders report an entry.
    if (std::find(lampZones_.begin(), lampZones_.end(), zone) == lampZones_.end()) lampZones_.push_back(zone);
    inTrafficLamp = true;
}

void ZolvikBusAI::OnTriggerExit(engine::Collider& other) {
    Super::OnTriggerExit(other);
    if (!other.go().CompareTag(kLampTag)) return;
    engine::GameObject* zone = other.gameObject();
    std::erase_if(lampZones_, [zone](const engine::Ref<engine::GameObject>& z) { return !z || z == zone; });
    inTrafficLamp = !lampZones_.empty();
}

void ZolvikBusAI::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("brakeRayLength", &ZolvikBusAI::brakeRayLength, false);
    e.Field("minRayLength", &ZolvikBusAI::minRayLength);
    e.Field("canOvertake", &ZolvikBusAI::canOvertake);
    e.Field("inTrafficLamp", &ZolvikBusAI::inTrafficLamp, false);
    e.Field("canReverse", &ZolvikBusAI::canReverse);
    e.Field("heldAtRedLight", &ZolvikBusAI::heldAtRedLight, false);
    e.Field("redLightStops", &ZolvikBusAI::redLightStops, false);
}
