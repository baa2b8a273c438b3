#pragma once
// The wallet: the player's money, its labels, and the only way money is earned or spent. Every
// change is saved at once under "Money". A refused payment opens the not-enough panel with the
// shortage and the one money package that covers it; a package is had for a rewarded video.
//
// Callers use the static operations: MoneyManager::GetMoney(fare), MoneyManager::UseMoney(toll).
// They act on the live wallet of the scene; with no wallet alive they act on the saved amount.

#include <array>
#include <string>
#include <string_view>

#include "platform/engine.h"

class MoneyManager : public engine::Component {
    BISKOTA_COMPONENT(MoneyManager, engine::Component)
  public:
    static constexpr int MAX_MONEY = 999999999;
    static constexpr std::string_view MONEY_KEY = "Money";
    // What a fresh profile starts with.
    static constexpr int kStartingMoney = 10000;
    // The four money packages, smallest first.
    static constexpr std::array<int, 4> IAPValue{500000, 1000000, 2500000, 5000000};

    static inline engine::StaticRef<MoneyManager> _Instance;

    int money = 0;
    // The package offers on the not-enough panel, one per entry of IAPValue, same order.
    std::array<engine::Button*, IAPValue.size()> IAPButton{};
    engine::Text* moneyLabel = nullptr;
    engine::Text* moneyLabel2 = nullptr;  // optional second display
    engine::GameObject* notEnoughMoneyGO = nullptr;
    engine::Text* notEnoughLabel = nullptr;  // rich text: the shortage message
    engine::GameObject* moneyGO = nullptr;   // shown during a trip's money episodes

    // The saved amount (10000 when nothing is saved); it does not read `money`.
    static int Money();
    // Sets `money` of the live wallet, without saving or refreshing the labels.
    static void Money(int value);

    // Earns `value`: the total is kept within 0..MAX_MONEY, saved, "Get_Money" plays.
    static void GetMoney(int value);
    // Pays `value` if the wallet holds that much (saved, "Use_Money" plays, the money-spent
    // statistic grows); otherwise opens the not-enough panel and returns false.
    static bool UseMoney(int value);
    // True when the wallet holds `value`; otherwise shows the not-enough panel as it was last set
    // and returns false. Never changes any amount.
    static bool EnoughMoney(int value);

    // Bound to the interface.
    void NotEnoughMoney();
    // Asks for a rewarded video; each report of it watched credits package `id`.
    void BuyMoney(int id);
    void ShowMoney();
    void HideMoney();

    // The message of the not-enough panel for a shortage: " 您还缺<color=red>300</color>".
    static std::string ShortageText(int shortage);
    // The package offered for a shortage: the first one larger than it, or -1 when none is.
    static int OfferedPackage(int shortage);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  private:
    void RefreshLabels();
    void Credit(int value);
    void Refuse(int shortage);
    // Console and scene-data forms of the static operations.
    void GetMoneyOp(int value) { GetMoney(value); }
    void UseMoneyOp(int value) { UseMoney(value); }
};
