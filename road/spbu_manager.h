#pragma once
// The city's fuel stations' manager: what a litre costs. The emergency fuel of the empty-tank dialog
// is priced from it.

#include "platform/engine.h"

class SPBUManager : public engine::Component {
    BISKOTA_COMPONENT(SPBUManager, engine::Component)
  public:
    static inline engine::StaticRef<SPBUManager> _Instance;

    static constexpr int kDefaultPricePerLitre = 250;
    int pricePerLitre = kDefaultPricePerLitre;  // money per litre (per fuel unit)

    // The price of `litres` at the live manager's price per litre (the default one when the scene
    // holds no manager).
    static float GetPrice(float litres);

    void Awake() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);
};
