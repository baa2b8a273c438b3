#pragma once
// The wallet's interface: the money panel shown during a trip's money episodes, and the not-enough
// panel with the shortage message, the four package offers (one is shown at a time) and a close
// button; a MoneyManager on the root is wired to all of them. The driving HUD and the garage each
// include one under their canvas.

#include <string_view>

#include "platform/engine.h"

class MoneyManager;

namespace content::wallet {

// Names of the wallet's objects, for scene code and tests that look them up.
inline constexpr std::string_view kRoot = "Wallet";
inline constexpr std::string_view kMoneyPanel = "MoneyPanel";
inline constexpr std::string_view kMoneyLabel = "MoneyLabel";
inline constexpr std::string_view kNotEnoughPanel = "NotEnoughMoney";
inline constexpr std::string_view kNotEnoughLabel = "NotEnoughLabel";
inline constexpr std::string_view kBalanceLabel = "BalanceLabel";
inline constexpr std::string_view kCloseButton = "Close";
// The package buttons are named "Package0" to "Package3".
inline constexpr std::string_view kPackagePrefix = "Package";

}  // namespace content::wallet

namespace content {

// Builds the wallet under `parent` (a canvas); with no parent the wallet gets a canvas of its own.
// Both panels start hidden. The wallet loads the saved amount as soon as it is built.
MoneyManager* BuildWallet(engine::World& world, engine::GameObject* parent = nullptr);
engine::Prefab WalletPrefab();

}  // namespace content
