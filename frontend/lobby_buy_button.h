#pragma once
// The price tag of a garage buy panel: takes its price from the garage's price table by kind,
// unless the scene data set one.

#include "frontend/buy_type.h"
#include "platform/engine.h"

class LobbyBuyButton : public engine::Component {
    BISKOTA_COMPONENT(LobbyBuyButton, engine::Component)
  public:
    eBuyType type = eBuyType::LIVERY;
    engine::Text* priceLabel = nullptr;
    int price = 0;

    void OnEnable() override;
    // The price table's entry for a kind of panel.
    static int PriceOf(eBuyType type);
};
