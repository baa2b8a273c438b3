/*
 * Opens, charges for and closes the dialogs that interrupt or end a trip. A Show method fills the
 * labels and activates the dialog; for the ticket, fuel and toll, paying takes the money first and
 * then calls the Hide method with false, which closes at once. Hide with true only asks for a
 * video, and the dialog stays open until the reward arrives. Each reward method first checks that
 * its dialog is still shown, so a late or repeated report does nothing. All requests share the
 * gateway's single reward callback, so a newer request replaces the one before.
 */
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "core/money_manager.h"
#include "core/rate_manager.h"
#include "core/settings_keys.h"
#include "hud/ui_manager.h"
#include "platform/format.h"
#include "platform/vehicle.h"
#include "publisher/adss.h"
#include "road/spbu_manager.h"

// The trip dialogs: the result with its payout, the ticket, the emergency fuel and the toll. Each is
// closed by paying through the wallet or by a rewarded video; closing calls back into the trip hub.

namespace {

// Share of the tank that the emergency fuel puts back, and its surcharge over the station's price.
constexpr float kEmergencyShare = 0.15f;
constexpr float kEmergencySurcharge = 0.2f;

void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void Show(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

// A dialog missing from the scene counts as closed, so no reward is applied to it.
bool Shown(const engine::GameObject* obj) {
    return obj && obj->activeSelf();
}

// Prices are read again at every showing and payment; nothing in the game writes them.
int TilangFine() {
    return engine::Settings().GetInt(SettingsKeys::DENDA_TILANG, SettingsKeys::DENDA_TILANG_DEFAULT);
}

int TollFee() {
    return engine::Settings().GetInt(SettingsKeys::BIAYA_TOLL, SettingsKeys::BIAYA_TOLL_DEFAULT);
}

// Holds the bus with full brake and no gas while the fuel dialog is open; Refuel gives control
// back through ReleaseBus.
void FreezeBus() {
    if (auto* car = BusElementAssistant::Vehicle()) {
        car->brakeInput = 1;
        car->cutGas = true;
        car->canControl = false;
    }
}

void ReleaseBus() {
    if (auto* car = BusElementAssistant::Vehicle()) {
        car->canControl = true;
        car->cutGas = false;
    }
}

}  // namespace

void UIManager::AskRewardedVideo(void (UIManager::*reward)()) {
    // The gateway outlives the scene: the reward reaches this HUD only while it lives.
    engine::Ref<UIManager> self(this);
    ADSS* gateway = ADSS::Ins(world());
    // Set before the video is requested, so the callback is in place however soon the reward
    // comes.
    gateway->rewardCallback = [self, reward] {
        if (UIManager* ui = self.get()) (ui->*reward)();
    };
    gateway->ShowRewardVideoAd();
}

// --- Trip result ---------------------------------------------------------------------------------------

void UIManager::ShowResult() {
    using Bus = BusElementAssistant;
    RateManager::Check();
    // Allows one doubling for this opening; DoubleTotal switches the button off again.
    if (resultIklan) resultIklan->interactable = true;

    const float distance = Bus::TotalDistance();
    const int distanceBonus = Bus::DistanceBonus();
    SetText(distanceResult, format::N2(distance));
    SetText(distanceBonusResult, format::N0(distanceBonus));
    // The saved distance, passengers and income are running sums, so this method must run once per
    // trip or the trip is counted again.
    EasySaveManager::Distance(EasySaveManager::Distance() + distance);

    const int passengers = Bus::TotalPassenger();
    const int passengerBonus = Bus::PassengerBonus();
    SetText(passengerResult, std::to_string(passengers));
    SetText(passengerBonusResult, format::N0(passengerBonus));
    EasySaveManager::Passenger(EasySaveManager::Passenger() + passengers);

    const int parumbaBonus = Bus::ParumbaBonus();
    SetText(parumbaResult, std::to_string(Bus::ParumbaCount()));
    SetText(parumbaBonusResult, std::to_string(parumbaBonus));

    const int subtotal = passengerBonus + distanceBonus + parumbaBonus;
    SetText(subTotalLabel, std::to_string(subtotal));
    constexpr int kFines = 0;
    SetText(dendaResult, format::N0(kFines));
    // Kept in a member because the money is paid out only in CloseResult, which leaves time for
    // DoubleTotal: bonuses of 500, 300 and 0 give 800, or 1600 after a video.
    total = subtotal - kFines;
    SetText(totalLabel, format::N0(total));
    EasySaveManager::Income(EasySaveManager::Income() + total);

    SetText(passengerLabel, "0");
    SetText(passengerLabel2, "0");
    Show(resultGO, true);
}

void UIManager::DoubleResult() {
    AskRewardedVideo(&UIManager::DoubleTotal);
}

void UIManager::DoubleTotal() {
    // One doubling per opening: a second report of the video, or one after the result has been
    // closed, doubles nothing.
    if (!Shown(resultGO) || (resultIklan && !resultIklan->interactable)) return;
    if (resultIklan) resultIklan->interactable = false;
    total *= 2;
    SetText(totalLabel, format::N0(total));
}

void UIManager::CloseResult() {
    // Pays before the next trip starts. Hiding the dialog afterwards also makes a video report
    // that comes later fail the Shown test.
    MoneyManager::GetMoney(total);
    OnContinue.Raise();
    Show(resultGO, false);
    GameManager::StartTrip();
}

// --- Ticket ----------------------------------------------------------------------------------------------

void UIManager::ShowTilang() {
    SetText(tilangLabel, format::N0(TilangFine()));
    Show(tilangGO, true);
}

void UIManager::BayarTilang() {
    // If the wallet cannot pay, the dialog stays open and the video remains as the other way out.
    if (MoneyManager::UseMoney(TilangFine())) HideTilang(false);
}

void UIManager::HideTilang(bool isV) {
    if (isV)
        AskRewardedVideo(&UIManager::CloseTilangAfterVideo);
    else
        CloseTilang();
}

void UIManager::CloseTilangAfterVideo() {
    if (Shown(tilangGO)) CloseTilang();
}

void UIManager::CloseTilang() {
    Show(tilangGO, false);
    ReleaseBus();
    GameManager::EndTilang();
}

// --- Empty tank ------------------------------------------------------------------------------------------

int UIManager::EmergencyFuelPrice() {
    // The price is cut to whole units before the surcharge and again after it: a base of 1000
    // gives 1200, and a base of 7 gives 8.4, hence 8.
    const int base =
        static_cast<int>(SPBUManager::GetPrice(BusElementAssistant::MaxFuel() * kEmergencyShare));
    const float b = static_cast<float>(base);
    return static_cast<int>(b * kEmergencySurcharge + b);
}

void UIManager::ShowEmptyFuel() {
    FreezeBus();
    // Stored so that BuyEmptyFuel charges exactly the price on the label, even if the station's
    // price changes meanwhile.
    emptyFuelPrice = EmergencyFuelPrice();
    SetText(emptyFuelPriceLabel, format::N0(emptyFuelPrice));
    Show(emptyFuelGo, true);
}

void UIManager::BuyEmptyFuel() {
    if (MoneyManager::UseMoney(emptyFuelPrice)) HideEmptyFuel(false);
}

void UIManager::HideEmptyFuel(bool isV) {
    if (isV)
        AskRewardedVideo(&UIManager::RefuelAfterVideo);
    else
        Refuel();
}

void UIManager::RefuelAfterVideo() {
    if (Shown(emptyFuelGo)) Refuel();
}

void UIManager::Refuel() {
    // The fuel goes in before the hub is told and the bus released, so the trip resumes with a
    // filled tank. The share is the one the price was based on: a tank of 200 gains about 30.
    BusElementAssistant::Fuel(BusElementAssistant::Fuel() + BusElementAssistant::MaxFuel() * kEmergencyShare);
    GameManager::EndEmptyFuel();
    ReleaseBus();
    Show(emptyFuelGo, false);
}

// --- Toll ------------------------------------------------------------------------------------------------

void UIManager::ShowTollPayment() {
    SetText(tollLabel, format::N0(TollFee()));
    Show(tollPaymentGo, true);
}

void UIManager::BayarToll() {
    if (MoneyManager::UseMoney(TollFee())) HideTollPayment(false);
}

void UIManager::HideTollPayment(bool isV) {
    if (isV)
        AskRewardedVideo(&UIManager::CloseTollAfterVideo);
    else
        CloseToll();
}

void UIManager::CloseTollAfterVideo() {
    if (Shown(tollPaymentGo)) CloseToll();
}

void UIManager::CloseToll() {
    // Only the hub is told; unlike the ticket and fuel dialogs, closing this one leaves the bus
    // controls alone.
    GameManager::PaidTollPayment();
    Show(tollPaymentGo, false);
}
