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
    // The publisher start screen's self-test writes and reads these; "TestNull" is never written.
    static constexpr std::string_view TEST_INT = "TestInt";
    static constexpr int TEST_INT_VALUE = 888;
    static constexpr std::string_view TEST_STRING = "TestString";
    static constexpr std::string_view TEST_STRING_VALUE = "Sttt";
    static constexpr std::string_view TEST_FLOAT = "TestFloat";
    static constexpr float TEST_FLOAT_VALUE = 3.14f;
    static constexpr std::string_view TEST_NULL = "TestNull";
};

// Save-store keys kept by other parts of the game (the wallet's "Money" is MoneyManager::MONEY_KEY).
struct OtherSaveKeys {
    // The local date and time of the last redeemed free gift, as text; absent until the first one.
    static constexpr std::string_view FREE_GIFT = "FreeGift";
    // The data service's consent flag of the publisher hooks.
    static constexpr std::string_view ZAPR = "ZAPR";
    static constexpr bool ZAPR_DEFAULT = false;
};
