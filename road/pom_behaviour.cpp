/*
 * Ties a station's trigger volume to the refuel dialog. Entering makes the station's manager the
 * live one and hooks the engine button; SpeedBelowThreshold shows the warning if the bus stands
 * the right way round. A press that does not start the engine opens the dialog, and leaving
 * removes the hook and the warning.
 */
#include "road/pom_behaviour.h"

#include "core/bus_element_assistant.h"
#include "platform/vehicle.h"
#include "road/spbu_manager.h"

void PomBehaviour::OnEnable() {
    forward_ = go().rotation() * engine::Vec3{0, -1, 0};
    forwardQ_ = glm::quatLookAt(forward_, engine::kUp);
}

void PomBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!other.go().CompareTag("Player")) return;
    engine::log::Info("{} {}", other.go().name, other.go().tag);
    // Of two cities loaded side by side, the station's own city's manager serves it.
    if (manager) {
        // ShowWarning and ShowAmount act on _Instance, so it has to be this station's manager
        // before either is called.
        SPBUManager::_Instance = manager;
        if (pricePerLitre > 0) manager->pricePerLitre = pricePerLitre;
    }
    TriggerCheckSpeed::OnTriggerEnter(other);
    SPBUManager::ListenEngineButton([this] { EngineOff(); });
}

void PomBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!other.go().CompareTag("Player")) return;
    TriggerCheckSpeed::OnTriggerExit(other);
    SPBUManager::StopListeningEngineButton();
    SPBUManager::ShowWarning(false);
}

void PomBehaviour::SpeedBelowThreshold() {
    engine::log::Info("masuk pom");
    vehicle::CarController* car = BusElementAssistant::Vehicle();
    const engine::Vec3 busForward = car ? car->go().rotation() * engine::kForward : engine::kForward;
    // The sign tells on which side of the bus forward_ lies: for a bus facing +z, forward_ along
    // +x gives y = 1 and passes, along -x gives -1 and fails, as does 0.
    if (glm::cross(busForward, forward_).y > 0) {
        SPBUManager::ShowWarning(true);
        TriggerCheckSpeed::SpeedBelowThreshold();
    } else {
        engine::log::Info("wrong side");
    }
}

void PomBehaviour::EngineOff() {
    vehicle::CarController* car = BusElementAssistant::Vehicle();
    // The press started the engine: nothing to do.
    if (car && car->engineState() == vehicle::EngineState::Starting) return;
    OnEngineOff.InvokeFrom(&go());
    SPBUManager::ShowAmount();
    SPBUManager::ShowWarning(false);
}

void PomBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("pricePerLitre", &PomBehaviour::pricePerLitre);
}
