/*
 * Sells fuel and fills the tank over several frames. ShowAmount opens the dialog at the present
 * level, CalculateAmount turns the slider into litres and a price, and CheckMoney leads through
 * Buy to SetRefill, after which Update adds a step per frame until the target is reached. The
 * static functions work on _Instance, the live manager, and the engine button's listener is kept
 * outside it, shared by all managers. Tank levels are shares of the capacity, 0 to 1.
 */
#include "road/spbu_manager.h"

#include <algorithm>

#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "core/money_manager.h"
#include "platform/format.h"
#include "platform/vehicle.h"

namespace {

// The engine-off action of the station the bus stands in, on the bus's engine button.
struct EngineListener {
    // The car is kept with the id, since the listener must come off the car it was added to, even
    // if the player's vehicle has changed since.
    engine::Ref<vehicle::CarController> car;
    engine::ListenerId id;
};
engine::StaticValue<EngineListener> engineListener{EngineListener{}};

}  // namespace

float SPBUManager::GetPrice(float litres) {
    const int perLitre = _Instance ? _Instance->pricePerLitre : kDefaultPricePerLitre;
    return static_cast<float>(perLitre) * litres;
}

bool SPBUManager::Refilling() {
    return _Instance && _Instance->isRefill_;
}

vehicle::CarController* SPBUManager::EngineButton() {
    return BusElementAssistant::Vehicle();
}

void SPBUManager::ListenEngineButton(std::function<void()> action) {
    StopListeningEngineButton();
    vehicle::CarController* car = EngineButton();
    if (!car) return;
    engineListener = EngineListener{engine::Ref<vehicle::CarController>(car),
                                    car->onEngineButton.AddListener(std::move(action))};
}

void SPBUManager::StopListeningEngineButton() {
    EngineListener& l = engineListener.get();
    if (vehicle::CarController* car = l.car.get()) car->onEngineButton.RemoveListener(l.id);
    // Cleared, so that a second call finds no car and does nothing.
    l = EngineListener{};
}

void SPBUManager::ShowAmount() {
    SPBUManager* m = _Instance;
    if (!m) return;
    const float capacity = BusElementAssistant::MaxFuel();
    // A tank holding more than its capacity (the saved fuel may) counts as full: nothing to buy, and
    // never a negative amount that would pay the player.
    const float f = capacity > 0 ? std::clamp(BusElementAssistant::Fuel() / capacity, 0.0f, 1.0f) : 1.0f;
    // Set without notice, because CalculateAmount is bound to the slider and defaultValue_ is not
    // yet up to date.
    if (m->amountSlider) m->amountSlider->SetValueWithoutNotify(f);
    // The level at opening is the floor for the slider and the base from which the bought amount
    // is counted.
    m->defaultValue_ = f;
    if (m->refillImage) m->refillImage->fillAmount = f;
    if (m->amountLabel) m->amountLabel->text = "0.00";
    if (m->priceLabel) m->priceLabel->text = "0.00";
    if (m->spbuAmount) m->spbuAmount->SetActive(true);
    // Runs after the dialog is made active, as the clamp to defaultValue_ applies only then.
    m->CalculateAmount();
    GameManager::StartTransaction();
}

void SPBUManager::ShowWarning(bool show) {
    if (_Instance && _Instance->spbuWarning) _Instance->spbuWarning->SetActive(show);
}

void SPBUManager::CalculateAmount() {
    // Without a slider the value is the opening level, which gives an amount and a price of 0.
    float value = amountSlider ? amountSlider->value() : defaultValue_;
    // Less than the tank holds cannot be chosen.
    if (spbuAmount && spbuAmount->activeSelf()) {
        const float clamped = std::clamp(value, defaultValue_, 1.0f);
        // Moving the handle back without notice keeps this method from being called again by its
        // own correction.
        if (amountSlider && clamped != value) amountSlider->SetValueWithoutNotify(clamped);
        value = clamped;
    }
    // With a capacity of 100, an opening level of 0.4 and the slider at 0.7, this gives 30 litres,
    // at 250 each a price of 7500. The value is not clamped while the dialog is hidden, so max
    // keeps the amount from going negative.
    amount_ = std::max(0.0f, (value - defaultValue_) * BusElementAssistant::MaxFuel());
    price_ = amount_ * static_cast<float>(pricePerLitre);
    if (amountLabel) amountLabel->text = format::N2(amount_);
    if (priceLabel) priceLabel->text = format::N0(static_cast<double>(price_));
}

void SPBUManager::CheckMoney() {
    // The cast drops the fraction of the price. Buy casts the same way, so the sum checked is the
    // sum charged.
    if (MoneyManager::EnoughMoney(static_cast<int>(price_))) Buy();
}

void SPBUManager::Buy() {
    MoneyManager::UseMoney(static_cast<int>(price_));
    EndTransaction();
    // From here the engine button no longer opens the dialog, until ListenEngineButton is called
    // again.
    StopListeningEngineButton();
    if (spbuAmount) spbuAmount->SetActive(false);
    SetRefill();
}

void SPBUManager::EndTransaction() {
    GameManager::EndTransaction();
    if (spbuAmount) spbuAmount->SetActive(false);
}

void SPBUManager::SetRefill() {
    const float capacity = BusElementAssistant::MaxFuel();
    // From the level the dialog opened at (a tank above its capacity counts as full).
    refillTarget_ = capacity > 0 ? defaultValue_ + amount_ / capacity : 1.0f;
    if (refillImage) {
        // Above the bus, where the main camera sees it.
        engine::GameObject* cam = world().Find("MainCamera");
        auto* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
        vehicle::CarController* car = EngineButton();
        auto* rect = refillImage->go().GetComponent<engine::RectTransform>();
        if (camera && car && rect) {
            const engine::Vec3 p = camera->WorldToScreenPoint(car->go().position() + engine::Vec3{0, 5, 0});
            // Anchored at {0, 0}, so that the screen point can serve as the position. It is set
            // once, when filling starts, and does not follow the bus.
            rect->anchorMin = rect->anchorMax = {0, 0};
            rect->anchoredPosition = {p.x, p.y};
        }
        refillImage->go().SetActive(true);
    }
    isRefill_ = true;
}

void SPBUManager::Update() {
    if (isRefill_) Refill();
}

void SPBUManager::Refill() {
    // durationPerLitre is a rate: at 0.2 per second, filling from 0.4 to 0.7 takes about 1.5
    // seconds.
    const float step = world().deltaTime() * durationPerLitre;
    float fill = refillTarget_;
    if (refillImage) {
        refillImage->fillAmount += step;
        // The gauge's fillAmount is itself the progress counter, started at the opening level by
        // ShowAmount; changing it elsewhere during filling would shift the end. The fuel grows by
        // the same step alongside.
        fill = refillImage->fillAmount;
    }
    BusElementAssistant::Fuel(BusElementAssistant::Fuel() + step * BusElementAssistant::MaxFuel());
    if (fill >= refillTarget_) {
        // The gauge stays for one more second, while the engine button works again at once.
        Invoke("HideRefillImage", 1);
        isRefill_ = false;
    }
}

void SPBUManager::HideRefillImage() {
    if (refillImage) refillImage->go().SetActive(false);
}

void SPBUManager::Awake() {
    // The manager created last becomes the live one, until a forecourt puts its own in place.
    _Instance = this;
    // The engine button does nothing while the tank fills.
    vehicle::CarController::engineButtonInert =
        std::function<bool()>([] { return SPBUManager::Refilling(); });
}

void SPBUManager::OnDestroy() {
    // Another manager may have taken over by now; its entry must stay.
    if (_Instance.get() == this) _Instance = nullptr;
}

void SPBUManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("CalculateAmount", &SPBUManager::CalculateAmount);
    e.Op("CheckMoney", &SPBUManager::CheckMoney);
    e.Op("EndTransaction", &SPBUManager::EndTransaction);
    e.Op("HideRefillImage", &SPBUManager::HideRefillImage);
    e.Field("pricePerLitre", &SPBUManager::pricePerLitre);
    e.Field("durationPerLitre", &SPBUManager::durationPerLitre);
    e.Property<SPBUManager, float>("amount", [](const SPBUManager& m) { return m.amount(); });
    e.Property<SPBUManager, float>("price", [](const SPBUManager& m) { return m.price(); });
    e.Property<SPBUManager, bool>("isRefill", [](const SPBUManager& m) { return m.isRefill_; });
}
