// The settings store's contract, run against the in-memory store and the SQLite store alike.

#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "platform/engine/settings.h"
#include "platform/engine/static_state.h"
#include "platform/store/sqlite_store.h"
#include "testkit/testkit.h"

namespace {

using engine::SettingsStore;

// The bool parameter picks the store, false for the in-memory one and true for the SQLite one, so
// each TEST_P body runs twice against the same expectations.
class SettingsStoreTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        testkit::ResetAll();
        Open();
    }
    void Open() {
        store_ = GetParam() ? engine::OpenSqliteSettings(dir_.path() / "settings.db")
                            : engine::MakeMemorySettings();
        ASSERT_NE(store_, nullptr);
    }
    void Reopen() {
        // A memory store has no file to come back from. Replacing it would lose the values that
        // the tests expect to find after this call.
        if (!GetParam()) return;
        // Closing comes before opening: a plain assignment in Open would have the new store read
        // the file while the old one still held it.
        store_.reset();
        Open();
    }
    SettingsStore& s() { return *store_; }

    // Declared before store_ and therefore destroyed after it, so the database is closed before
    // its folder object goes.
    testkit::TempDir dir_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreTest, ValuesRoundTripAndAbsentOnesReadAsTheDefault) {
    EXPECT_EQ(s().GetString("StartCity", "Jakarta"), "Jakarta");
    EXPECT_EQ(s().GetInt("DendaTilang", 1000), 1000);
    EXPECT_EQ(s().GetFloat("TestFloat", 3.14f), 3.14f);
    EXPECT_EQ(s().GetInt("Coin"), 0);
    EXPECT_FALSE(s().HasKey("Coin"));

    // A quiet NaN with extra payload bits: the exponent is all ones and the fraction is not zero.
    const float nan = std::bit_cast<float>(0x7fc00042u);
    s().SetInt("Coin", std::numeric_limits<int>::min());
    s().SetFloat("TestFloat", -0.0f);
    s().SetFloat("Nan", nan);
    s().SetString("Rate", "Later");
    s().SetString("Empty", "");
    Reopen();
    EXPECT_EQ(s().GetInt("Coin", 5), std::numeric_limits<int>::min());
    // -0.0f == 0.0f is true, so only comparing the bits shows that the sign survived.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s().GetFloat("TestFloat", 1)),
              std::bit_cast<std::uint32_t>(-0.0f));
    EXPECT_EQ(s().GetFloat("Nan", 1), 1.0f);  // a non-finite number reads as absent
    EXPECT_EQ(s().GetString("Rate", "x"), "Later");
    // An empty string is a stored value, not an absent one, so the default must not come back.
    EXPECT_EQ(s().GetString("Empty", "x"), "");
    EXPECT_TRUE(s().HasKey("Empty"));
}

TEST_P(SettingsStoreTest, ATypeMismatchReadsAsTheDefault) {
    s().SetInt("Localization", 1);
    s().SetFloat("Volume", 0.5f);
    s().SetString("StartCity", "Bandung");
    Reopen();
    // No conversion takes place: the stored int 1 is not read as 1.0f, nor as the text "1".
    EXPECT_EQ(s().GetFloat("Localization", 9), 9);
    EXPECT_EQ(s().GetString("Localization", "d"), "d");
    EXPECT_EQ(s().GetInt("Volume", 9), 9);
    EXPECT_EQ(s().GetString("Volume", "d"), "d");
    EXPECT_EQ(s().GetInt("StartCity", 9), 9);
    EXPECT_EQ(s().GetFloat("StartCity", 9), 9);
    // HasKey looks at the key alone, whatever the type of its value.
    EXPECT_TRUE(s().HasKey("StartCity"));
    // Setting another type replaces the value.
    s().SetInt("StartCity", 2);
    EXPECT_EQ(s().GetInt("StartCity", 9), 2);
    EXPECT_EQ(s().GetString("StartCity", "d"), "d");
}

TEST_P(SettingsStoreTest, DeleteKeyAndDeleteAll) {
    s().SetInt("Coin", 100);
    s().SetInt("Level", 3);
    s().DeleteKey("Coin");
    // Reopening here shows that the deletion reached the file and not just the open store.
    Reopen();
    EXPECT_FALSE(s().HasKey("Coin"));
    EXPECT_EQ(s().GetInt("Coin", 7), 7);
    EXPECT_EQ(s().GetInt("Level", 7), 3);
    s().DeleteAll();
    Reopen();
    EXPECT_FALSE(s().HasKey("Level"));
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreTest, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "Sqlite" : "Memory"); });

// After the reset, Settings() must still return a usable store, and one that has lost the
// installed store's "Rate".
TEST(SettingsSlot, FallsBackToAFreshMemoryStoreAfterReset) {
    engine::InstallSettings(engine::MakeMemorySettings());
    engine::Settings().SetString("Rate", "Never");
    engine::ResetStatics();
    EXPECT_FALSE(engine::Settings().HasKey("Rate"));
}

}  // namespace
