/*
 * Keeps the player's balance both in the live wallet's money field and in the save store. The
 * static operations use the live wallet when _Instance is set and the store alone when it is not,
 * so money can be earned and spent without a wallet in the scene. While enabled, the wallet shows
 * and hides its panel on the hub's transaction events; a refused payment opens a second panel that
 * offers a package covering the shortage.
 */
#include "core/money_manager.h"

#include <algorithm>
#include <climits>

#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "platform/audio.h"
#include "platform/format.h"
#include "platform/save.h"
#include "publisher/adss.h"

namespace {

using TransactionHandler = GameManager::OnTransactionEventHandler;

// Sums are taken in 64 bits so that no earning or payment can overflow before the limit applies.
int Limited(long long amount) {
    return static_cast<int>(std::clamp<long long>(amount, 0, MoneyManager::MAX_MONEY));
}

// What a price lacks; a wallet loaded with a negative amount cannot make it overflow.
int Shortage(int held, int price) {
    // Holding 300 against a price of 1000 gives 700.
    return static_cast<int>(std::min<long long>(static_cast<long long>(price) - held, INT_MAX));
}

void SaveAmount(int amount) {
    save::Store().Save(MoneyManager::MONEY_KEY, amount);
}

}  // namespace

int MoneyManager::Money() {
    // Reads the saved amount, not the live field. The two can differ after the setter below, which
    // changes the field without saving.
    return save::Store().Load<int>(MONEY_KEY, kStartingMoney);
}

void MoneyManager::Money(int value) {
    if (_Instance) _Instance->money = value;
}

std::string MoneyManager::ShortageText(int shortage) {
    return " 您还缺<color=red>" + std::to_string(shortage) + "</color>";
}

int MoneyManager::OfferedPackage(int shortage) {
    // The first package strictly larger than the shortage wins, so one that equals it is passed
    // over. -1 means that none is large enough.
    for (std::size_t i = 0; i < IAPValue.size(); ++i)
        if (shortage < IAPValue[i]) return static_cast<int>(i);
    return -1;
}

void MoneyManager::GetMoney(int value) {
    if (_Instance) {
        _Instance->Credit(value);
        return;
    }
    SaveAmount(Limited(static_cast<long long>(Money()) + value));
    audio::Play("Get_Money");
}

bool MoneyManager::UseMoney(int value) {
    MoneyManager* wallet = _Instance;
    int held = wallet ? wallet->money : Money();
    // The check comes before any change, so a refused payment leaves the balance, the store and
    // the total spent as they were.
    if (held < value) {
        if (wallet) wallet->Refuse(Shortage(held, value));
        return false;
    }
    int left = Limited(static_cast<long long>(held) - value);
    SaveAmount(left);
    audio::Play("Use_Money");
    if (wallet) {
        wallet->money = left;
        wallet->RefreshLabels();
    }
    EasySaveManager::MoneySpent(value);
    return true;
}

bool MoneyManager::EnoughMoney(int value) {
    MoneyManager* wallet = _Instance;
    if (!wallet) return Money() >= value;
    if (wallet->money >= value) return true;
    // Asking has a visible effect: with a live wallet, a negative answer also opens the not-enough
    // panel, though without a shortage text or a choice of package.
    wallet->NotEnoughMoney();
    return false;
}

void MoneyManager::Credit(int value) {
    money = Limited(static_cast<long long>(money) + value);
    SaveAmount(money);
    audio::Play("Get_Money");
    RefreshLabels();
}

void MoneyManager::Refuse(int shortage) {
    NotEnoughMoney();
    if (notEnoughLabel) notEnoughLabel->text = ShortageText(shortage);
    int offered = OfferedPackage(shortage);
    // Setting every button also hides an offer left from an earlier refusal; an offer of -1
    // matches no index and hides them all.
    for (std::size_t i = 0; i < IAPButton.size(); ++i)
        if (IAPButton[i]) IAPButton[i]->go().SetActive(static_cast<int>(i) == offered);
}

void MoneyManager::NotEnoughMoney() {
    if (notEnoughMoneyGO) notEnoughMoneyGO->SetActive(true);
}

void MoneyManager::BuyMoney(int id) {
    // Ids come from the package buttons; anything else (a console call) buys nothing.
    if (id < 0 || id >= static_cast<int>(IAPValue.size())) {
        engine::log::Error("MoneyManager.BuyMoney: no package {}", id);
        return;
    }
    // The reward goes through the live wallet when it runs: the gateway outlives this scene.
    int amount = IAPValue[static_cast<std::size_t>(id)];
    ADSS* gateway = ADSS::Ins(world());
    // Set before the ad is shown, so that it is in place when the reward arrives. It captures the
    // amount and not this wallet, which may be gone by then.
    gateway->rewardCallback = [amount] { GetMoney(amount); };
    gateway->ShowRewardVideoAd();
}

void MoneyManager::ShowMoney() {
    // The Money setter leaves the labels alone, so they are brought up to date before the panel
    // appears.
    RefreshLabels();
    if (moneyGO) moneyGO->SetActive(true);
}

void MoneyManager::HideMoney() {
    if (moneyGO) moneyGO->SetActive(false);
}

void MoneyManager::RefreshLabels() {
    std::string shown = format::N0(money);
    if (moneyLabel) moneyLabel->text = shown;
    if (moneyLabel2) moneyLabel2->text = shown;
}

void MoneyManager::Awake() {
    _Instance = this;
}

void MoneyManager::OnEnable() {
    if (auto saved = save::Store().LoadInt(MONEY_KEY)) {
        // The saved amount is taken as it is; the limits apply only at the next credit or payment.
        money = *saved;
    } else {
        money = kStartingMoney;
        SaveAmount(money);
    }
    RefreshLabels();
    GameManager::OnTransactionStart.Add(TransactionHandler::Bind<&MoneyManager::ShowMoney>(this));
    GameManager::OnTransactionEnd.Add(TransactionHandler::Bind<&MoneyManager::HideMoney>(this));
}

void MoneyManager::OnDisable() {
    // Each Remove must bind the same method and object as its Add in OnEnable; otherwise the
    // static events would keep calling a disabled wallet.
    GameManager::OnTransactionStart.Remove(TransactionHandler::Bind<&MoneyManager::ShowMoney>(this));
    GameManager::OnTransactionEnd.Remove(TransactionHandler::Bind<&MoneyManager::HideMoney>(this));
}

void MoneyManager::OnDestroy() {
    if (_Instance == this) _Instance = nullptr;
}

void MoneyManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("money", &MoneyManager::money);
    e.Property<MoneyManager, int>("Money", [](const MoneyManager&) { return Money(); });
    e.Op("GetMoney", &MoneyManager::GetMoneyOp);
    e.Op("UseMoney", &MoneyManager::UseMoneyOp);
    e.Op("NotEnoughMoney", &MoneyManager::NotEnoughMoney);
    e.Op("BuyMoney", &MoneyManager::BuyMoney);
    e.Op("ShowMoney", &MoneyManager::ShowMoney);
    e.Op("HideMoney", &MoneyManager::HideMoney);
}
