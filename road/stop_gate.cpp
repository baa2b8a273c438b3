/*
 * Runs a barrier that lifts for a waiting vehicle and drops behind it, driven by raycasts from the
 * pivot in FixedUpdate. Closed, one ray looks for a vehicle, and a hit starts a random wait that
 * ends in OpenGate. Open, two rays decide when the vehicle has passed, and CloseGate follows in
 * the same step. isOpen and isProcess hold the state: closed, waiting to open, or open.
 */
#include "road/stop_gate.h"

#include "road/road_facilities.h"

namespace {

// Vehicles are solid bodies; trigger volumes on their layers are not seen.
constexpr auto kSolidOnly = engine::QueryTriggerInteraction::Ignore;

}  // namespace

void StopGate::Start() {
    if (!gate) return;
    // The gate must stand closed in the scene: its position here is taken as the closed one, and
    // the open one lies kOpenRise above.
    closePos_ = gate->position();
    openPos_ = closePos_ + engine::Vec3{0, kOpenRise, 0};
}

void StopGate::OnEnable() {
    road::FacilitiesChanged();
}

void StopGate::OnDisable() {
    road::FacilitiesChanged();
}

// Both directions start from the pivot's down: the first is swung about the object's right axis,
// the second about its forward axis. The pivot must be set, which FixedUpdate checks beforehand.
std::pair<engine::Vec3, engine::Vec3> StopGate::OpenRays() const {
    const engine::Vec3 down = pivot->rotation() * engine::Vec3{0, -1, 0};
    const engine::Quat frame = go().rotation();
    const engine::Vec3 a = glm::angleAxis(glm::radians(openRayDegree1), frame * engine::kRight) * down;
    const engine::Vec3 b = glm::angleAxis(glm::radians(openRayDegree2), frame * engine::kForward) * down;
    return {a, b};
}

void StopGate::FixedUpdate() {
    // While a wait runs no ray is cast, so one vehicle cannot schedule a second opening.
    if (isProcess || !pivot) return;
    engine::World& w = world();
    const engine::Vec3 o = pivot->position();
    engine::RaycastHit hit;
    if (!isOpen) {
        const engine::Vec3 back = pivot->rotation() * engine::Vec3{0, 0, -1};
        if (engine::Physics::Raycast(w, o, back, hit, closeRayLength, vehicleLayers, kSolidOnly))
            ProcessGate(hit);
        return;
    }
    hasPassed = false;
    const auto [a, b] = OpenRays();
    if (engine::Physics::Raycast(w, o, a, hit, openRayLength, vehicleLayers, kSolidOnly)) {
        engine::RaycastHit under;
        // Passed means that the first ray hits a vehicle and the second hits none. If both hit, or
        // the first misses, the gate stays open.
        if (!engine::Physics::Raycast(w, o, b, under, openRayLength, vehicleLayers, kSolidOnly))
            ClosingGate(hit);
    } else {
        CheckingGate();
    }
    if (hasPassed) CloseGate();
}

void StopGate::Reset() {
    CloseGate();
}

void StopGate::ClosingGate(const engine::RaycastHit&) {
    hasPassed = true;
}

void StopGate::ProcessGate(const engine::RaycastHit&) {
    isProcess = true;
    // The closeDuration range is the time the gate stays closed after a vehicle is seen, before it
    // opens.
    Invoke("OpenGate", world().random().Range(closeDurationMin, closeDurationMax));
}

void StopGate::CheckingGate() {}

void StopGate::OpenGate() {
    isOpen = true;
    isProcess = false;
    // The gate jumps to its place in one go; there is no movement in between.
    if (gate) gate->SetPosition(openPos_);
}

void StopGate::CloseGate() {
    isOpen = false;
    isProcess = false;
    if (gate) gate->SetPosition(closePos_);
}

void StopGate::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Reset", &StopGate::Reset);
    e.Op("OpenGate", &StopGate::OpenGate);
    e.Op("CloseGate", &StopGate::CloseGate);
    e.Field("closeDurationMin", &StopGate::closeDurationMin);
    e.Field("closeDurationMax", &StopGate::closeDurationMax);
    e.Field("closeRayLength", &StopGate::closeRayLength);
    e.Field("openRayLength", &StopGate::openRayLength);
    e.Field("openRayDegree1", &StopGate::openRayDegree1);
    e.Field("openRayDegree2", &StopGate::openRayDegree2);
    e.Field("isOpen", &StopGate::isOpen);
    e.Field("isProcess", &StopGate::isProcess, false);
    e.Field("hasPassed", &StopGate::hasPassed, false);
}
