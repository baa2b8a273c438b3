/*
 * Checks the static accessors that read and write the player's profile in the save store. Each
 * test starts from the store its fixture provides, calls a setter or writes a raw key, then
 * compares what the other side sees: setters are checked against the raw key and type, and getters
 * against raw data. Some getters do more than load: the strobe in use depends on an unlock key,
 * and play time is put together from three separate keys. Only the default tests for city, fine
 * and toll go through the engine settings instead of the save store.
 */
#include "core/easy_save_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/settings_keys.h"
#include "trip_fixture.h"

namespace {

using ESM = EasySaveManager;
using namespace std::chrono_literals;

class ProfileTest : public triptest::StoreTest {};

// These values are what a player sees before anything is saved, so changing a default here changes
// every new profile. Several are not zero or false: notifications and reverse control start on,
// fuel starts at 100 and quality at 1.
TEST_F(ProfileTest, FreshProfileReadsTheDefaults) {
    EXPECT_TRUE(ESM::Notification());
    EXPECT_TRUE(ESM::ReverseControl());
    EXPECT_EQ(ESM::PlayerName(), "- Driver Name -");
    EXPECT_FALSE(ESM::Spion());
    EXPECT_EQ(ESM::MoneySpent(), 0);
    EXPECT_FLOAT_EQ(ESM::Fuel(), 100.0f);
    EXPECT_EQ(ESM::Start_Location(), "");
    EXPECT_FALSE(ESM::Mute());
    EXPECT_EQ(ESM::Quality(), 1);
    EXPECT_EQ(ESM::PlayTime(), 0s);
    EXPECT_EQ(ESM::Passenger(), 0);
    EXPECT_FLOAT_EQ(ESM::Distance(), 0.0f);
    EXPECT_EQ(ESM::Income(), 0);
    EXPECT_EQ(ESM::LastMap(), "Bandung");
    EXPECT_EQ(ESM::LastPosition(), engine::Vec3(0.0f));
    EXPECT_EQ(ESM::LastRotation(), engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(ESM::Livery(), 0);
    EXPECT_EQ(ESM::Velg(), 0);
    EXPECT_EQ(ESM::Klakson(), 0);
    EXPECT_EQ(ESM::ParumbaA(), 0);
    // The two parumba slots start on different items, 0 and 1, so they cannot share one default.
    EXPECT_EQ(ESM::ParumbaB(), 1);
    // The strobe and bumper slots start at -1, unlike livery, velg and klakson, which start at 0.
    // A stored 0, as REAR_BUMPER(0) writes further down, therefore differs from an unset key.
    EXPECT_EQ(ESM::USED_STROBO(), -1);
    EXPECT_EQ(ESM::FRONT_BUMPER(), -1);
    EXPECT_EQ(ESM::REAR_BUMPER(), -1);
    EXPECT_FALSE(ESM::IsSDD());
    EXPECT_FALSE(ESM::SDD_Unlocked());
    EXPECT_FALSE(ESM::SHD_Upgraded());
    EXPECT_EQ(ESM::SteerInput(), 0);
    // Items the garage treats as owned have no unlock key.
    EXPECT_FALSE(ESM::IsVelgUnlocked(0));
    EXPECT_FALSE(ESM::IsLiveryUnlocked(0));

    // These live in the engine settings, where the caller passes the default with each read. The
    // test pins the key and its default constant together.
    auto& settings = engine::Settings();
    EXPECT_EQ(settings.GetString(SettingsKeys::START_CITY, SettingsKeys::START_CITY_DEFAULT), "Jakarta");
    EXPECT_EQ(settings.GetInt(SettingsKeys::DENDA_TILANG, SettingsKeys::DENDA_TILANG_DEFAULT), 1000);
    EXPECT_EQ(settings.GetInt(SettingsKeys::BIAYA_TOLL, SettingsKeys::BIAYA_TOLL_DEFAULT), 500);
}

// Each setter must land under its own key with its own value type, or other readers of the store
// (and older saves) would not see it.
TEST_F(ProfileTest, SettersWriteTheirKeyWithItsType) {
    // One row per setter: the raw key, the call that writes it, and a check that loads the key
    // directly with the expected type. Going around the getter means a key misspelt the same way
    // in both setter and getter would still be caught.
    struct Case {
        const char* key;
        std::function<void()> write;
        std::function<bool(save::SaveStore&)> stored;
    };
    // The returned lambda outlives this call, so it captures the key and value by copy; a
    // reference capture would dangle once the table is built.
    auto isBool = [](const char* k, bool v) {
        return [=](save::SaveStore& s) { return s.LoadBool(k) == v; };
    };
    auto isInt = [](const char* k, int v) { return [=](save::SaveStore& s) { return s.LoadInt(k) == v; }; };
    auto isFloat = [](const char* k, float v) {
        return [=](save::SaveStore& s) { return s.LoadFloat(k) == v; };
    };
    auto isText = [](const char* k, const char* v) {
        return [=](save::SaveStore& s) { return s.LoadString(k) == std::string(v); };
    };
    const Case cases[] = {
        {"notification", [] { ESM::Notification(false); }, isBool("notification", false)},
        {"reverse", [] { ESM::ReverseControl(false); }, isBool("reverse", false)},
        {"playername", [] { ESM::PlayerName("Budi"); }, isText("playername", "Budi")},
        {"spion", [] { ESM::Spion(true); }, isBool("spion", true)},
        {"lastfuel", [] { ESM::Fuel(12.5f); }, isFloat("lastfuel", 12.5f)},
        {"startsession", [] { ESM::Start_Location("Semarang"); }, isText("startsession", "Semarang")},
        {"mute", [] { ESM::Mute(true); }, isBool("mute", true)},
        {"quality", [] { ESM::Quality(2); }, isInt("quality", 2)},
        {"passenger", [] { ESM::Passenger(31); }, isInt("passenger", 31)},
        {"distance", [] { ESM::Distance(7.5f); }, isFloat("distance", 7.5f)},
        {"income", [] { ESM::Income(4500); }, isInt("income", 4500)},
        {"lastmap", [] { ESM::LastMap("Jogjakarta"); }, isText("lastmap", "Jogjakarta")},
        {"buslivery", [] { ESM::Livery(3); }, isInt("buslivery", 3)},
        {"velg", [] { ESM::Velg(4); }, isInt("velg", 4)},
        {"klakson", [] { ESM::Klakson(2); }, isInt("klakson", 2)},
        {"parumbaA", [] { ESM::ParumbaA(5); }, isInt("parumbaA", 5)},
        {"parumbaB", [] { ESM::ParumbaB(6); }, isInt("parumbaB", 6)},
        {"strobo", [] { ESM::USED_STROBO(2); }, isInt("strobo", 2)},
        {"fBumper", [] { ESM::FRONT_BUMPER(1); }, isInt("fBumper", 1)},
        {"rBumper", [] { ESM::REAR_BUMPER(0); }, isInt("rBumper", 0)},
        {"sdd", [] { ESM::IsSDD(true); }, isBool("sdd", true)},
        {"sddunlocked", [] { ESM::SDD_Unlocked(true); }, isBool("sddunlocked", true)},
        {"shdupgraded", [] { ESM::SHD_Upgraded(true); }, isBool("shdupgraded", true)},
        {"steer", [] { ESM::SteerInput(2); }, isInt("steer", 2)},
    };
    // The store is not cleared between rows, so values pile up; the getter checks at the end of
    // the test rely on what this loop left behind.
    for (const auto& c : cases) {
        c.write();
        EXPECT_TRUE(c.stored(store())) << c.key;
    }
    // Position and rotation are checked apart from the table because they need their own loaders,
    // and the rotation loader returns an optional that must be tested before it is dereferenced.
    ESM::LastPosition({1, 2, 3});
    ESM::LastRotation(engine::Euler(0, 90, 0));
    EXPECT_EQ(store().LoadVec3("lastposition"), engine::Vec3(1, 2, 3));
    ASSERT_TRUE(store().LoadQuat("lastrotation").has_value());
    // For unit quaternions a dot product of 1 means the same rotation, which leaves room for
    // rounding that an exact comparison would not.
    EXPECT_NEAR(glm::dot(*store().LoadQuat("lastrotation"), engine::Euler(0, 90, 0)), 1.0f, 1e-5f);
    // Reads come back through the getters.
    EXPECT_EQ(ESM::LastMap(), "Jogjakarta");
    EXPECT_FLOAT_EQ(ESM::Fuel(), 12.5f);
}

// Three states are told apart: key absent, key holding false, key holding true. Only the last
// unlocks, so a check that merely asked whether the key exists would fail at the second step.
TEST_F(ProfileTest, UnlockChecksNeedAKeyHoldingTrue) {
    struct Case {
        bool (*check)(int);
        const char* key;
    };
    const Case cases[] = {
        {ESM::IsLiveryUnlocked, "livery-3"},   {ESM::IsVelgUnlocked, "velg-3"},
        {ESM::IsKlaksonUnlocked, "klakson-3"}, {ESM::IsParumbaUnlocked, "parumba-3"},
        {ESM::IsFBumperUnlocked, "fBumper-3"}, {ESM::IsRBumperUnlocked, "rBumper-3"},
        {ESM::IsStroboUnlocked, "strobo-3"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.check(3)) << c.key;
        store().Save(c.key, false);
        EXPECT_FALSE(c.check(3)) << c.key;
        store().Save(c.key, true);
        EXPECT_TRUE(c.check(3)) << c.key;
        // Item 30 shares its first digits with item 3, so this fails if keys were matched by
        // prefix rather than by the whole name.
        EXPECT_FALSE(c.check(30)) << c.key;
    }
}

// The getter filters the saved choice: the setter stores 2 at once, yet reads give -1 until
// "strobo-2" holds true. Nothing has to be saved again after the unlock, because the stored 2 was
// kept all along.
TEST_F(ProfileTest, StrobeInUseOnlyWhileItsStrobeIsUnlocked) {
    ESM::USED_STROBO(2);
    EXPECT_EQ(ESM::USED_STROBO(), -1);  // "strobo-2" absent
    store().Save("strobo-1", true);
    EXPECT_EQ(ESM::USED_STROBO(), -1);  // another strobe unlocked
    store().Save("strobo-2", true);
    EXPECT_EQ(ESM::USED_STROBO(), 2);
    ESM::USED_STROBO(-1);
    EXPECT_EQ(ESM::USED_STROBO(), -1);
}

// The one-argument form adds to the total instead of replacing it: 500 + 1000 + 250 = 1750.
// Calling it to set an absolute amount would inflate the sum.
TEST_F(ProfileTest, MoneySpentAddsEveryPayment) {
    ESM::MoneySpent(500);
    ESM::MoneySpent(1000);
    ESM::MoneySpent(250);
    EXPECT_EQ(ESM::MoneySpent(), 1750);
    EXPECT_EQ(store().LoadInt("moneyspent"), 1750);
}

// The fraction is dropped at each call before adding, so three drives of 40.7 s store 40 + 40 + 40
// = 120 and not 122. The excess stays in the seconds key; only the getter turns it into 2 minutes.
TEST_F(ProfileTest, PlayTimeAddsEachComponentWithoutCarry) {
    for (int drive = 0; drive < 3; ++drive) ESM::PlayTime(40.7s);
    EXPECT_EQ(store().LoadInt("playtimesecond"), 120);
    EXPECT_EQ(store().LoadInt("playtimeminute"), 0);
    EXPECT_EQ(store().LoadInt("playtimehour"), 0);
    EXPECT_EQ(ESM::PlayTime(), 2min);

    // 1 day 2 h 45 min 50 s: the day is dropped; the components add on their own.
    ESM::PlayTime(std::chrono::duration<double>(26h + 45min + 50s));
    // 26 h leaves 2 h once the day is taken off, and the new 50 s join the stored 120 to make 170.
    // Read back, 170 s are 2 min 50 s, so the total is 2 h 47 min 50 s.
    EXPECT_EQ(store().LoadInt("playtimehour"), 2);
    EXPECT_EQ(store().LoadInt("playtimeminute"), 45);
    EXPECT_EQ(store().LoadInt("playtimesecond"), 170);
    EXPECT_EQ(ESM::PlayTime(), 2h + 47min + 50s);
}

// The seconds key decides whether any play time was recorded; hours and minutes without it read as
// zero.
TEST_F(ProfileTest, PlayTimeNormalisesExcessAndNeedsTheSecondsKey) {
    store().Save("playtimehour", 1);
    store().Save("playtimeminute", 75);
    EXPECT_EQ(ESM::PlayTime(), 0s);  // no seconds key: nothing was recorded
    store().Save("playtimesecond", 90);
    // 90 s carry 1 min 30 s and 75 + 1 = 76 min carry 1 h 16 min, so with the stored hour this
    // gives 2 h 16 min 30 s.
    EXPECT_EQ(ESM::PlayTime(), 2h + 16min + 30s);
}

}  // namespace
