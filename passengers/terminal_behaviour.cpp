/*
 * Ends the trip once the bus has stopped at a terminal and opened its door. Entering registers the
 * meeting point and the arrival handler, the base class's gear test decides when the bus stands,
 * and the checks of distance and direction decide whether the door is offered. Opening it runs
 * `Arrive`.
 */
#include "passengers/terminal_behaviour.h"

#include <cmath>

#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "passengers/passenger_waypoint.h"

void TerminalBehaviour::OnEnable() {
    forward_ = go().TransformDirection(engine::kRight);
    // A look rotation needs an up vector that is not parallel to its direction, so a nearly
    // vertical axis takes forward instead.
    const engine::Vec3 up = std::fabs(forward_.y) > 0.9999f ? engine::kForward : engine::kUp;
    forwardQ_ = glm::quatLookAtLH(glm::normalize(forward_), up);
    if (instruction) instruction->SetActive(map != EasySaveManager::Start_Location());
}

void TerminalBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!other.go().CompareTag("Player")) return;
    Super::OnTriggerEnter(other);
    GameManager::terminal = rendevouzPoint;
    // Clearing first keeps a second visit from ending the trip twice. The base call may already
    // have offered the door, but the bus holds a pointer to this event, so the listener added now
    // is still reached.
    OnBusStop.RemoveAllListeners();
    OnBusStop.AddListener([this] { Arrive(); });
}

void TerminalBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!other.go().CompareTag("Player")) return;
    Super::OnTriggerExit(other);
    BusElementAssistant::ToggleDoorButton(false);
}

void TerminalBehaviour::SpeedBelowThreshold() {
    const std::string start = EasySaveManager::Start_Location();
    const float distance = BusElementAssistant::TotalDistance();
    engine::log::Info("{} {} {}", map, start, distance);
    if (map == start && distance < kMinSameTerminalDistance) {
        engine::log::Info("drop di terminal yang sama dibawah 100");
        return;
    }
    const BusElementAssistant* bus = BusElementAssistant::_Instance;
    if (!bus) return;
    const engine::Vec3 busForward = bus->go().TransformDirection(engine::kForward);
    // With the reference along +X, a bus facing +Z gives y = 1 and is accepted; facing -Z it gives
    // -1.
    if (glm::cross(busForward, forward_).y > 0)
        OfferDoor();
    else
        engine::log::Info("wrong side");
}

void TerminalBehaviour::Arrive() {
    ++arrivals_;
    GameManager::EndTrip();
    // After the trip end, whose handlers delete the saved start location.
    EasySaveManager::Start_Location(map);
}

void TerminalBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("map", &TerminalBehaviour::map);
    e.Property<TerminalBehaviour, int>("arrivals", [](const TerminalBehaviour& t) { return t.arrivals(); });
}
