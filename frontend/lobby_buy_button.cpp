/*
 * Looks up a buy panel's price by its kind among the static prices of LobbyManager and writes it
 * to the label when the panel is enabled.
 */
#include "frontend/lobby_buy_button.h"

#include "frontend/lobby_manager.h"
#include "platform/format.h"

int LobbyBuyButton::PriceOf(eBuyType type) {
    switch (type) {
        case eBuyType::SDD:
            return LobbyManager::sddPrice;
        case eBuyType::SHD:
            return LobbyManager::upgradeSHD;
        case eBuyType::LIVERY:
            return LobbyManager::liveryPrice;
        case eBuyType::BUMPER:
            return LobbyManager::bumperPrice;
        case eBuyType::VELG:
            return LobbyManager::velgPrice;
        case eBuyType::KLAKSON:
            return LobbyManager::klaksonPrice;
        case eBuyType::STROBO:
            return LobbyManager::stroboPrice;
    }
    return 0;
}

void LobbyBuyButton::OnEnable() {
    // Zero means no price yet; any other value ends the call here, leaving the label's text as it
    // is.
    if (price != 0) return;
    price = PriceOf(type);
    if (priceLabel) priceLabel->text = format::N0(price);
}
