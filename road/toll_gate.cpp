/*
 * Adds toll payment to the plain barrier. ProcessGate halts the player's bus and subscribes
 * OpenGate to GameManager::OnTollPaymentEnd, so the end of the payment opens the barrier; other
 * vehicles take the base class's path. Once the bus is seen passing, ClosingGate sets playerExit,
 * and CheckingGate then unsubscribes and reports the passage through hasPassed.
 */
#include "road/toll_gate.h"

#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "platform/vehicle.h"

namespace {

using OpenHandler = engine::Handler<>;

}  // namespace

bool TollGate::IsPlayer(const engine::RaycastHit& hit) const {
    const int player = world().NameToLayer("Player");
    if (hit.gameObject && hit.gameObject->layer == player) return true;
    // The collider hit may sit on another layer than the body it belongs to, so the body's object
    // is checked too.
    return hit.rigidbody && hit.rigidbody->gameObject()->layer == player;
}

void TollGate::ClosingGate(const engine::RaycastHit& hit) {
    if (IsPlayer(hit))
        playerExit = true;
    else
        hasPassed = true;
}

void TollGate::ProcessGate(const engine::RaycastHit& hit) {
    if (!IsPlayer(hit)) {
        StopGate::ProcessGate(hit);
        return;
    }
    PlayerProcess();
    if (vehicle::CarController* bus = BusElementAssistant::Vehicle()) {
        bus->brakeInput = 1;
        bus->cutGas = true;
        bus->canControl = false;
    }
}

void TollGate::PlayerProcess() {
    isProcess = true;
    // Subscribed before the payment starts, so that even a payment ending at once would reach
    // OpenGate.
    GameManager::OnTollPaymentEnd += OpenHandler::Bind<&TollGate::OpenGate>(this);
    engine::log::Info("Add open gate");
    GameManager::StartTollPayment();
}

void TollGate::CheckingGate() {
    if (!playerExit) return;
    StopListening();
    playerExit = false;
    hasPassed = true;
}

void TollGate::OpenGate() {
    StopGate::OpenGate();
    if (vehicle::CarController* bus = BusElementAssistant::Vehicle()) {
        bus->canControl = true;
        bus->cutGas = false;
    }
    if (plang) {
        plang->SetFloat("multiplier", 1);
        plang->Play("Gate", 0, 0.1f);
    }
}

void TollGate::CloseGate() {
    StopGate::CloseGate();
    if (plang) {
        // Plays the opening state backwards, from its end.
        plang->SetFloat("multiplier", -1);
        plang->Play("Gate", 0, 1);
    }
}

void TollGate::StopListening() {
    GameManager::OnTollPaymentEnd -= OpenHandler::Bind<&TollGate::OpenGate>(this);
}

void TollGate::OnDisable() {
    StopGate::OnDisable();
    // The handler list outlives the barrier's city.
    StopListening();
}

void TollGate::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("playerExit", &TollGate::playerExit, false);
}
