#pragma once
// The fuel stations' manager of a city: the refuel dialog with its slider (how full the tank is to
// be), the litres and the price, the money check and the purchase, and the tank filling visibly
// afterwards. The emergency fuel of the empty-tank dialog is priced from its price per litre.

#include "platform/engine.h"

namespace vehicle {
class CarController;
}

class SPBUManager : public engine::Component {
    BISKOTA_COMPONENT(SPBUManager, engine::Component)
  public:
    static inline engine::StaticRef<SPBUManager> _Instance;

    static constexpr int kDefaultPricePerLitre = 250;
    int pricePerLitre = kDefaultPricePerLitre;  // money per litre (per fuel unit)
    float durationPerLitre = 0.2f;              // share of the tank's capacity added per second

    engine::Slider* amountSlider = nullptr;  // the tank level to reach, 0..1 of its capacity
    engine::Text* amountLabel = nullptr;
    engine::Text* priceLabel = nullptr;
    engine::GameObject* spbuAmount = nullptr;   // the refuel dialog
    engine::Image* refillImage = nullptr;       // the gauge shown while the tank fills
    engine::GameObject* spbuWarning = nullptr;  // the hint to switch the engine off

    // The price of `litres` at the live manager's price per litre (the default one when the scene
    // holds no manager).
    static float GetPrice(float litres);
    // Filling in progress: the engine button is inert meanwhile.
    static bool Refilling();
    // The player's bus's controller, whose engine button the stations listen to.
    static vehicle::CarController* EngineButton();
    // Opens the refuel dialog at the tank's level.
    static void ShowAmount();
    static void ShowWarning(bool show);
    // Attaches the station's engine-off action to the engine button (one at a time), and detaches it.
    static void ListenEngineButton(std::function<void()> action);
    static void StopListeningEngineButton();

    // Bound to the slider: recomputes the litres and the price.
    void CalculateAmount();
    // Bound to the buy button: buys when the wallet holds the price.
    void CheckMoney();
    // Bound to the close button: ends the money episode and hides the dialog.
    void EndTransaction();

    float amount() const { return amount_; }
    float price() const { return price_; }
    float defaultValue() const { return defaultValue_; }
    float refillTarget() const { return refillTarget_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);

  private:
    void Buy();
    void SetRefill();
    void Refill();
    void HideRefillImage();

    float defaultValue_ = 0;
    float amount_ = 0;
    float price_ = 0;
    float refillTarget_ = 0;
    bool isRefill_ = false;
};
