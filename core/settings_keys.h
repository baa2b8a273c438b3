#pragma once
// The keys of the engine's settings store and the defaults their readers use.

#include <string_view>

struct SettingsKeys {
    // "Already", "Never" or "Later"; empty until the rating prompt has been answered.
    static constexpr std::string_view RATE = "Rate";
    static constexpr std::string_view RATE_DEFAULT = "";
    // The city a new trip starts in.
    static constexpr std::string_view START_CITY = "StartCity";
    static constexpr std::string_view START_CITY_DEFAULT = "Jakarta";
    // 0 English, 1 Indonesian.
    static constexpr std::string_view LOCALIZATION = "Localization";
    static constexpr int LOCALIZATION_DEFAULT = 0;
    // The red-light fine and the toll; nothing writes them.
    static constexpr std::string_view DENDA_TILANG = "DendaTilang";
    static constexpr int DENDA_TILANG_DEFAULT = 1000;
    static constexpr std::string_view BIAYA_TOLL = "BiayaToll";
    static constexpr int BIAYA_TOLL_DEFAULT = 500;
    // Reward-chest coins and the publisher page's level.
    static constexpr std::string_view COIN = "Coin";
    static constexpr int COIN_DEFAULT = 0;
    static constexpr std::string_view LEVEL = "Level";
    static constexpr int LEVEL_DEFAULT = 0;
};
