/*
 * Turns static calls into static events, so that callers and listeners need not know each other.
 * Ticket, empty tank and toll are wrapped in a transaction: its start is raised before the phase's
 * own start event, and its end before the phase's end event. The ticket's start event comes late,
 * from a coroutine on _Instance.
 */
#include "core/game_manager.h"

#include "core/bus_element_assistant.h"
#include "platform/vehicle.h"

namespace {

// Where the ticket scene stands in the bus's frame: 2 m to the left, 5.5 m ahead.
const engine::Vec3 kTilangScenePlace{-2.0f, 0.0f, 5.5f};

}  // namespace

void GameManager::Awake() {
    _Instance = this;
}

void GameManager::OnDestroy() {
    // A destroyed hub can no longer run the ticket routine.
    if (_Instance.get() == this) _Instance = nullptr;
}

void GameManager::StartTransaction() {
    OnTransactionStart.Raise();
}

void GameManager::EndTransaction() {
    OnTransactionEnd.Raise();
}

void GameManager::StartTrip() {
    OnTripStart.Raise();
}

void GameManager::EndTrip() {
    OnTripEnd.Raise();
}

void GameManager::StartTilang() {
    StartTransaction();
    if (!_Instance) {
        engine::log::Error("GameManager: no hub in the scene for the ticket");
        return;
    }
    // The string must match the routine name registered in Expose.
    _Instance->StartCoroutine("TilangProcess");
}

engine::Routine GameManager::TilangProcess() {
    // The bus and each of its parts are optional; without them the wait and the ticket event still
    // follow.
    if (auto* bus = BusElementAssistant::_Instance.get()) {
        if (bus->cam) bus->cam->SwitchCamera(vehicle::VehicleCamera::Door);
        if (bus->supirGO) bus->supirGO->SetActive(false);
        if (auto* scene = bus->sceneTilangGO) {
            // Attaching without keeping the world pose makes the offset count in the bus's frame.
            // Detaching with the pose kept then leaves the scene standing on the spot, even if the
            // bus moves on.
            scene->SetParent(bus->gameObject(), false);
            scene->localPosition = kTilangScenePlace;
            scene->SetParent(nullptr, true);
            scene->SetActive(true);
        }
    }
    co_await engine::WaitForSeconds(kTilangDelay);
    OnTilangStart.Raise();
}

void GameManager::EndTilang() {
    auto* bus = BusElementAssistant::_Instance.get();
    if (bus && bus->supirGO) bus->supirGO->SetActive(true);
    if (bus && bus->sceneTilangGO) bus->sceneTilangGO->SetActive(false);
    EndTransaction();
    // The camera is switched back before OnTilangEnd is raised, so its handlers run after the view
    // has been restored.
    if (bus && bus->cam) bus->cam->SwitchCamera(bus->camID);
    OnTilangEnd.Raise();
}

void GameManager::StartEmptyFuel() {
    StartTransaction();
    OnEmptyFuelStart.Raise();
}

void GameManager::EndEmptyFuel() {
    EndTransaction();
    OnEmptyFuelEnd.Raise();
}

void GameManager::StartTrafficStuck(std::string text) {
    // Traffic jams open no transaction, so unlike ticket, fuel and toll they do not bring up the
    // money panel.
    OnTrafficStuck.Raise(std::move(text));
}

void GameManager::EndTrafficStuck(std::string text) {
    OnTrafficEnd.Raise(std::move(text));
}

void GameManager::StartTollPayment() {
    StartTransaction();
    OnTollPaymentStart.Raise();
}

void GameManager::PaidTollPayment() {
    EndTransaction();
    OnTollPaymentEnd.Raise();
}

void GameManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("StartTransaction", &GameManager::StartTransactionOp);
    e.Op("EndTransaction", &GameManager::EndTransactionOp);
    e.Op("StartTrip", &GameManager::StartTripOp);
    e.Op("EndTrip", &GameManager::EndTripOp);
    e.Op("StartTilang", &GameManager::StartTilangOp);
    e.Op("EndTilang", &GameManager::EndTilangOp);
    e.Op("StartEmptyFuel", &GameManager::StartEmptyFuelOp);
    e.Op("EndEmptyFuel", &GameManager::EndEmptyFuelOp);
    e.Op("StartTrafficStuck", &GameManager::StartTrafficStuckOp);
    e.Op("EndTrafficStuck", &GameManager::EndTrafficStuckOp);
    e.Op("StartTollPayment", &GameManager::StartTollPaymentOp);
    e.Op("PaidTollPayment", &GameManager::PaidTollPaymentOp);
    e.Routine("TilangProcess", &GameManager::TilangProcess);
}
