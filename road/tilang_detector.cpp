/*
 * Tickets a bus that runs a red light, using two detectors that share the static flag
 * GameManager::masukTilangArea. The entry detector raises it on touching a zone tagged
 * TrafficLamp. The other reads it on leaving such a zone, brakes the bus and, after kTilangDelay,
 * moves it to the ticket spot.
 */
#include "road/tilang_detector.h"

#include <cmath>

#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "platform/audio.h"
#include "platform/vehicle.h"

namespace {

constexpr const char* kZoneTag = "TrafficLamp";
constexpr const char* kSpotName = "TilangSpot";

}  // namespace

void TilangDetector::Start() {
    TakeSpot(tilangSpot);
}

void TilangDetector::TakeSpot(engine::GameObject* spot) {
    tilangSpot = spot;
    // A null spot keeps the heading taken from the last one.
    if (spot) forward = spot->TransformDirection({0, 1, 0});
}

// Lowers the shared flag only if this detector raised it, so disabling the other one leaves the
// registration alone.
void TilangDetector::OnDisable() {
    if (!canChangeStatus) return;
    GameManager::masukTilangArea = false;
    canChangeStatus = false;
}

void TilangDetector::OnTriggerEnter(engine::Collider& other) {
    if (!isEnter) return;
    PlayerDetector::OnTriggerEnter(other);
    if (!other.gameObject()->CompareTag(kZoneTag)) return;
    canChangeStatus = true;
    GameManager::masukTilangArea = true;
    engine::log::Info("register player");
}

void TilangDetector::OnTriggerExit(engine::Collider& other) {
    if (isEnter) return;
    PlayerDetector::OnTriggerExit(other);
    if (other.gameObject()->CompareTag(kZoneTag) && GameManager::masukTilangArea)
        Offence(*other.gameObject());
}

void TilangDetector::Offence(engine::GameObject& zone) {
    if (IsInvoking("Tilang")) return;  // one ticket per offence, even with several zones left at once
    if (engine::GameObject* spot = zone.Find(kSpotName)) TakeSpot(spot);
    if (auto* car = BusElementAssistant::Vehicle()) {
        car->brakeInput = 1;
        car->cutGas = true;
        car->canControl = false;
    }
    audio::Play("Police_Peluit");
    Invoke("Tilang", kTilangDelay);
}

void TilangDetector::Tilang() {
    auto* car = BusElementAssistant::Vehicle();
    if (car && tilangSpot) {
        // Yaw is measured from +z towards +x: a forward of (0, 0, 1) gives 0 degrees and (1, 0, 0)
        // gives 90.
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        car->Teleport(tilangSpot->position(), engine::Euler(0, yaw, 0));
    }
    // The ticket starts even when there is no car or spot; only the move is skipped.
    GameManager::StartTilang();
}

void TilangDetector::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Tilang", &TilangDetector::Tilang);
    e.Field("isEnter", &TilangDetector::isEnter);
    e.Field("canChangeStatus", &TilangDetector::canChangeStatus);
    e.Field("forward", &TilangDetector::forward);
}
