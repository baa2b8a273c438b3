// The save store's contract, run against the in-memory store and the SQLite store alike.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/engine/static_state.h"
#include "platform/save.h"
#include "platform/store/sqlite_store.h"
#include "testkit/testkit.h"

namespace {

using save::Quat;
using save::SaveStore;
using save::Vec3;

// Compares floats by their bits, because == treats 0.0 and -0.0 as equal and would miss a lost
// sign.
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// The test parameter: which store to run against. The name also ends up in the test's name.
struct Kind {
    const char* name;
    bool onDisk;
};
// GoogleTest finds this by argument lookup when it prints a parameter; without it the struct would
// be shown as raw bytes.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

// Runs each test once per store kind. Tests reach the store through s() and call Reopen between
// writing and reading, so for SQLite the value has to come back from the file and not from the
// open store.
class SaveStoreTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        testkit::ResetAll();
        Open();
    }
    void Open() {
        if (GetParam().onDisk) {
            std::vector<std::string> messages;
            store_ = save::OpenSqliteStore(dir_.path() / "save.db", &messages);
            ASSERT_NE(store_, nullptr);
            // The message is streamed only when the check fails, which means the list has an
            // entry, so front() is not called on an empty one.
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            store_ = save::MakeMemoryStore();
        }
    }
    // Closes and opens the file again (the memory store keeps its values).
    void Reopen() {
        // The memory store has no file to read back, so making a new one would lose the values the
        // test is about to check.
        if (!GetParam().onDisk) return;
        // The old store is closed before the new one opens. Assigning in Open alone would have
        // both on the same file for a moment.
        store_.reset();
        Open();
    }
    SaveStore& s() { return *store_; }

    // Declared before store_ and so destroyed after it: the store closes its file while the folder
    // is still there.
    testkit::TempDir dir_;
    std::unique_ptr<SaveStore> store_;
};

// The exponent bits are all ones and the quiet bit is set; the low bits 0x1234 are the payload.
const float kNaN = std::bit_cast<float>(0x7fc01234u);  // a quiet NaN with a payload
const float kInf = std::numeric_limits<float>::infinity();

TEST_P(SaveStoreTest, EveryTypeRoundTripsExactly) {
    // The length is passed because the constructor from a plain literal would stop at the zero
    // byte and give just "a".
    const std::string withNul("a\0b", 3);
    const std::string longText(100000, 'x');
    // Chosen for what a detour through text or a wider type could lose: the sign of zero, a
    // fraction with no exact binary form, a subnormal, and both ends of the range.
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -1.5e-42f /* subnormal */,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            100.0f};
    const int ints[] = {0, -1, 10000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const std::string strings[] = {"", "- Driver Name -", "Jogjakarta", "金币 ünï", withNul, longText};
    const Vec3 vectors[] = {{0, 0, 0}, {-0.0f, 1e-40f, -3.25f}, {1e30f, -1e-30f, 123456.789f}};
    Quat odd;
    // Close to unit length, since 0.01 + 0.99 is 1, with two negative zeros whose signs must
    // survive.
    odd.x = 0.1f, odd.y = -0.0f, odd.z = -0.0f, odd.w = 0.99498744f;
    const Quat rotations[] = {Quat(1, 0, 0, 0), odd};

    // Each value is read back after closing and opening the file again.
    for (bool b : {true, false}) {
        s().Save("b", b);
        Reopen();
        // The load returns an optional, and an empty one is not equal to false, so a missing value
        // can't pass as a stored false.
        EXPECT_EQ(s().LoadBool("b"), b);
    }
    for (int v : ints) {
        s().Save("i", v);
        Reopen();
        EXPECT_EQ(s().LoadInt("i"), v);
    }
    for (float v : floats) {
        s().Save("f", v);
        Reopen();
        auto loaded = s().LoadFloat("f");
        ASSERT_TRUE(loaded.has_value()) << v;
        EXPECT_EQ(Bits(*loaded), Bits(v)) << v;
    }
    for (const auto& v : strings) {
        s().Save("s", v);
        Reopen();
        // The empty string has to come back as a value that is present, since an empty optional
        // would differ from "".
        EXPECT_EQ(s().LoadString("s"), v);
    }
    for (const auto& v : vectors) {
        s().Save("v", v);
        Reopen();
        auto loaded = s().LoadVec3("v");
        ASSERT_TRUE(loaded.has_value());
        // Each component is compared by bits, as a vector comparison could accept 0.0 for -0.0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits((*loaded)[i]), Bits(v[i]));
    }
    for (const auto& v : rotations) {
        s().Save("q", v);
        Reopen();
        auto loaded = s().LoadQuat("q");
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(Bits(loaded->x), Bits(v.x));
        EXPECT_EQ(Bits(loaded->y), Bits(v.y));
        EXPECT_EQ(Bits(loaded->z), Bits(v.z));
        EXPECT_EQ(Bits(loaded->w), Bits(v.w));
    }
}

TEST_P(SaveStoreTest, ANonFiniteNumberReadsAsAbsent) {
    // No game value is NaN or infinite, and each would pass every range check.
    Quat q(1, 0, 0, 0);
    // One bad component is enough: the other three are ordinary numbers, yet the whole rotation
    // must read as absent.
    q.z = kNaN;
    for (float v : {kNaN, kInf, -kInf}) {
        s().Save("f", v);
        s().Save("v", Vec3(0, v, 0));
        Reopen();
        EXPECT_FALSE(s().LoadFloat("f").has_value()) << v;
        // The form with a default treats the unusable number like a missing key and returns 65.
        EXPECT_EQ(s().Load("f", 65.0f), 65.0f) << v;
        EXPECT_FALSE(s().LoadVec3("v").has_value()) << v;
    }
    s().Save("q", q);
    Reopen();
    EXPECT_FALSE(s().LoadQuat("q").has_value());
}

TEST_P(SaveStoreTest, AValueReadWithAnotherTypeIsAbsent) {
    // The savers stand in the same order as the loaders in the list below: bool, int, float,
    // string, vector, rotation. Index i means the same type in both, and the checks rely on that.
    const std::function<void()> saves[] = {
        [&] { s().Save("k", true); },          [&] { s().Save("k", 1); },
        [&] { s().Save("k", 1.0f); },          [&] { s().Save("k", "1"); },
        [&] { s().Save("k", Vec3(1, 1, 1)); }, [&] { s().Save("k", Quat(1, 0, 0, 0)); },
    };
    for (int saved = 0; saved < 6; ++saved) {
        // Starts each round from an empty store, so a value of the previous type can't answer for
        // this one.
        s().DeleteAll();
        saves[saved]();
        Reopen();
        // Exists looks at the key alone, whatever type its value has.
        EXPECT_TRUE(s().Exists("k"));
        const bool present[] = {
            s().LoadBool("k").has_value(),   s().LoadInt("k").has_value(),  s().LoadFloat("k").has_value(),
            s().LoadString("k").has_value(), s().LoadVec3("k").has_value(), s().LoadQuat("k").has_value(),
        };
        // Of the 36 pairs, just the six with equal indices may find a value. Even true, 1, 1.0 and
        // "1" are not converted into each other.
        for (int read = 0; read < 6; ++read)
            EXPECT_EQ(present[read], read == saved) << saved << " read as " << read;
    }
    // The default applies to a differently typed value as to an absent one.
    s().Save("money", "10000");
    // The text "10000" is not parsed as a number, so the caller gets its default 7.
    EXPECT_EQ(s().Load<int>("money", 7), 7);
    EXPECT_EQ(s().Load<std::string>("money", "x"), "10000");
    // Saving another type replaces the value.
    s().Save("money", 500);
    EXPECT_EQ(s().LoadInt("money"), 500);
    // A key holds one value of one type: after the int is saved, the old text is gone and not kept
    // beside it.
    EXPECT_FALSE(s().LoadString("money").has_value());
}

TEST_P(SaveStoreTest, DeleteAndDeleteAll) {
    s().Save("a", 1);
    s().Save("b", "two");
    s().Delete("a");
    // Deleting an unknown key is allowed and changes nothing.
    s().Delete("never saved");
    Reopen();
    EXPECT_FALSE(s().Exists("a"));
    EXPECT_FALSE(s().LoadInt("a").has_value());
    EXPECT_EQ(s().LoadString("b"), "two");
    s().DeleteAll();
    Reopen();
    EXPECT_FALSE(s().Exists("b"));
}

TEST_P(SaveStoreTest, KeysListWhatHoldsAValueInsideATransactionToo) {
    s().Save("b", 2);
    s().Save("a", "one");
    s().Save("gone", 1.5f);
    s().Delete("gone");
    // The keys come back sorted although "b" was saved first, and the deleted one is not listed.
    EXPECT_EQ(s().Keys(), (std::vector<std::string>{"a", "b"}));
    s().Begin();
    s().Save("c", true);
    s().Delete("a");
    // Inside the open transaction the list already shows its own changes: "c" added and "a"
    // removed. The rollback then restores both.
    EXPECT_EQ(s().Keys(), (std::vector<std::string>{"b", "c"}));
    s().Rollback();
    Reopen();
    EXPECT_EQ(s().Keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_P(SaveStoreTest, ATransactionCommitsAllOrNone) {
    s().Save("lastmap", "Bandung");
    s().Save("lastpassenger", 3);

    // Covers the three kinds of change a rollback must undo: a new key, an overwritten value and a
    // deleted key.
    s().Begin();
    s().Save("lastposition", Vec3(1, 2, 3));
    s().Save("lastpassenger", 9);
    s().Delete("lastmap");
    s().Rollback();
    Reopen();
    EXPECT_FALSE(s().Exists("lastposition"));
    EXPECT_EQ(s().LoadInt("lastpassenger"), 3);
    EXPECT_EQ(s().LoadString("lastmap"), "Bandung");

    s().Begin();
    // Clearing the store is part of the transaction as well, so the rollback brings all values
    // back. This is read without reopening, to check the open store itself.
    s().DeleteAll();
    s().Rollback();
    EXPECT_EQ(s().LoadInt("lastpassenger"), 3);

    // The same keys again, this time committed, so all three changes must be in the file after
    // reopening.
    s().Begin();
    s().Save("lastposition", Vec3(1, 2, 3));
    s().Save("lastpassenger", 9);
    s().Save("lastmap", "Semarang");
    s().Commit();
    Reopen();
    EXPECT_EQ(s().LoadVec3("lastposition"), Vec3(1, 2, 3));
    EXPECT_EQ(s().LoadInt("lastpassenger"), 9);
    EXPECT_EQ(s().LoadString("lastmap"), "Semarang");
}

TEST_P(SaveStoreTest, NestedLevelsRollBackTheirOwnChangesOnly) {
    // Each Begin opens a level inside the current one, and Commit or Rollback ends the innermost.
    // Here the outer level holds two inner ones in turn: the first is undone, the second is
    // merged, and the last Commit writes "outer" and "kept" together.
    s().Begin();
    s().Save("outer", 1);
    s().Begin();
    s().Save("inner", 2);
    s().Rollback();  // undoes "inner" only
    s().Begin();
    s().Save("kept", 3);
    s().Commit();  // lands in the outer level, not yet on disk
    s().Commit();
    Reopen();
    EXPECT_EQ(s().LoadInt("outer"), 1);
    EXPECT_FALSE(s().Exists("inner"));
    EXPECT_EQ(s().LoadInt("kept"), 3);

    // The reverse case: a commit of an inner level is provisional until the outermost level
    // commits.
    s().Begin();
    s().Begin();
    s().Save("inner", 2);
    s().Commit();
    s().Rollback();  // the outer level takes the committed inner one with it
    EXPECT_FALSE(s().Exists("inner"));

    // A stray commit or rollback is ignored.
    s().Commit();
    // No level is open at this point, so both calls must leave the stored values as they are.
    s().Rollback();
    EXPECT_EQ(s().LoadInt("outer"), 1);
}

TEST_P(SaveStoreTest, BatchCommitsOnScopeExitAndRollsBackOnException) {
    {
        // The batch opens a transaction when it is made and ends it in its destructor, so the
        // inner braces decide when the two saves are committed.
        save::Batch batch(s());
        s().Save("lastfuel", 40.5f);
        s().Save("lastparumba", 2);
    }
    Reopen();
    EXPECT_EQ(s().LoadFloat("lastfuel"), 40.5f);
    EXPECT_EQ(s().LoadInt("lastparumba"), 2);

    try {
        save::Batch batch(s());
        s().Save("lastfuel", 10.0f);
        s().Save("lastparumba", 5);
        // Unwinding destroys the batch before the catch body runs. It must tell this exit from a
        // normal one and roll back, so fuel stays 40.5 and the other value stays 2.
        throw std::runtime_error("checkpoint failed");
    } catch (const std::runtime_error&) {
    }
    Reopen();
    EXPECT_EQ(s().LoadFloat("lastfuel"), 40.5f);
    EXPECT_EQ(s().LoadInt("lastparumba"), 2);
}

// The last argument names each run after its Kind, giving test names that end in Memory or Sqlite
// instead of an index. GoogleTest needs these names to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Stores, SaveStoreTest,
                         ::testing::Values(Kind{"Memory", false}, Kind{"Sqlite", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SaveStoreSlot, FallsBackToAFreshMemoryStoreAfterReset) {
    testkit::TempDir dir;
    save::Install(save::OpenSqliteStore(dir.path() / "save.db"));
    save::Store().Save("Money", 250);
    // Drops the installed SQLite store; the next call to Store() gets an empty memory store
    // instead of failing.
    engine::ResetStatics();
    EXPECT_FALSE(save::Store().Exists("Money"));
    // Saved under the same key with another value, so the last check can tell the stores apart:
    // the file must still say 250, not 1.
    save::Store().Save("Money", 1);
    EXPECT_EQ(save::Store().LoadInt("Money"), 1);
    // The file still holds what was saved into it.
    EXPECT_EQ(save::OpenSqliteStore(dir.path() / "save.db")->LoadInt("Money"), 250);
}

}  // namespace
