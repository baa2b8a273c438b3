#include "hud/ui_manager.h"

// The trip dialogs open here; what they show and how they are paid is the dialogs' own logic.

void UIManager::ShowResult() {
    if (resultGO) resultGO->SetActive(true);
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
