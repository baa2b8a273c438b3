#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "core/money_manager.h"
#include "hud/ui_manager.h"

// The trip dialogs open here; what they show and how they are paid is the dialogs' own logic.

void UIManager::ShowResult() {
    // What closing the result pays: the fares, the distance bonus and the Parumba bonus.
    total = BusElementAssistant::PassengerBonus() + BusElementAssistant::DistanceBonus() +
            BusElementAssistant::ParumbaBonus();
    if (resultGO) resultGO->SetActive(true);
}

// Closing the result: the total goes to the wallet, the alighted passengers go, the next trip starts.
void UIManager::CloseResult() {
    MoneyManager::GetMoney(total);
    OnContinue.Raise();
    if (resultGO) resultGO->SetActive(false);
    GameManager::StartTrip();
}

void UIManager::ShowTilang() {
    if (tilangGO) tilangGO->SetActive(true);
}

void UIManager::ShowEmptyFuel() {
    if (emptyFuelGo) emptyFuelGo->SetActive(true);
}

void UIManager::ShowTollPayment() {
    if (tollPaymentGo) tollPaymentGo->SetActive(true);
}
