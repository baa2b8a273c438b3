// Where the player's data lives, and opening the stores there at start-up.

#include "platform/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/save.h"
#include "platform/store/player_stores.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string at once, because the setenv or unsetenv below may
        // invalidate the pointer from getenv. A null result leaves old_ empty, so the destructor
        // unsets the variable again instead of setting it to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_); }

  private:
    void Set(const std::optional<std::string>& v) {
        if (v) {
            setenv(name_, v->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Holds the pointer and not a copy, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override { testkit::ResetAll(); }
    // Runs before tmp_ is destroyed, so the log opened inside that folder is closed while the
    // folder's owner still exists. The reset keeps one test's folder flag and stores from reaching
    // the next.
    void TearDown() override {
        engine::log::CloseFile();
        testkit::ResetAll();
    }
    testkit::TempDir tmp_;
};

TEST_F(DataDirTest, TheFolderComesFromTheFlagTheEnvironmentOrTheHome) {
    struct Case {
        // An empty optional means the variable is unset, which is a different input from a
        // variable set to "". The table has both for xdg, and both lead to the folder under home,
        // as does a relative path.
        std::optional<std::string> flag, own, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/biskota"},
        {std::nullopt, std::nullopt, "/xdg/data", "/home/p", "/xdg/data/biskota"},
        {std::nullopt, std::nullopt, "", "/home/p", "/home/p/.local/share/biskota"},
        {std::nullopt, std::nullopt, "relative/data", "/home/p", "/home/p/.local/share/biskota"},
        {std::nullopt, "/own/dir", "/xdg/data", "/home/p", "/own/dir"},
        {"/flag/dir", "/own/dir", "/xdg/data", "/home/p", "/flag/dir"},
        {"", "/own/dir", "/xdg/data", "/home/p", "/own/dir"},  // an empty flag changes nothing
    };
    for (const Case& c : cases) {
        // The three variables last for one pass of the loop and are put back before the next, so
        // rows don't affect each other.
        ScopedEnv own("BISKOTA_DATA_DIR", c.own), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        // A missing flag is passed as an empty path. That also clears the flag set by an earlier
        // row.
        store::SetDataDir(c.flag.value_or(""));
        EXPECT_EQ(store::DataDir(), fs::path(c.expected)) << c.expected;
        EXPECT_EQ(store::DataFile("save.db"), fs::path(c.expected) / "save.db");
    }
}

TEST_F(DataDirTest, ARelativeFlagIsTakenFromTheCurrentFolder) {
    store::SetDataDir("some/where");
    EXPECT_EQ(store::DataDir(), fs::current_path() / "some/where");
}

TEST_F(DataDirTest, TheFolderIsCreatedOnDemandForThePlayerOnly) {
    // None of these three levels exists yet, so the parents have to be created as well.
    const fs::path dir = tmp_.path() / "a" / "b" / "biskota";
    store::SetDataDir(dir);
    EXPECT_FALSE(fs::exists(dir));
    ASSERT_TRUE(store::EnsureDataDir());
    EXPECT_TRUE(fs::is_directory(dir));
    struct stat info {};
    ASSERT_EQ(stat(dir.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits. 0700 is read,
    // write and enter for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(store::EnsureDataDir());  // again: nothing to do

    // The temporary stream is closed at the end of the statement, leaving a regular file. A path
    // that goes through a file can't be created whatever rights the process has, so the failure
    // doesn't depend on who runs the test.
    std::ofstream(tmp_.path() / "file") << "x";
    store::SetDataDir(tmp_.path() / "file" / "biskota");
    std::string error;
    EXPECT_FALSE(store::EnsureDataDir(&error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

TEST_F(DataDirTest, OpenPlayerStoresInstallsBothStoresAndTheLogThere) {
    const fs::path dir = tmp_.path() / "data";
    {
        auto opened = store::OpenPlayerStores(dir);
        EXPECT_TRUE(opened.saveOnDisk);
        EXPECT_TRUE(opened.settingsOnDisk);
        EXPECT_TRUE(opened.logOnDisk);
        EXPECT_TRUE(opened.messages.empty());
        save::Store().Save("Money", 12345);
        engine::Settings().SetString("StartCity", "Semarang");
        engine::log::Info("hello from the test");
    }
    EXPECT_TRUE(fs::exists(dir / "save.db"));
    EXPECT_TRUE(fs::exists(dir / "settings.db"));
    std::ifstream log(dir / "biskota.log");
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("hello from the test"), std::string::npos);

    // A later run finds what this one kept; here the folder comes from the environment.
    testkit::ResetAll();
    // Shows that the reset dropped the installed store, so the 12345 read below must have come
    // from the file.
    EXPECT_FALSE(save::Store().Exists("Money"));
    ScopedEnv own("BISKOTA_DATA_DIR", dir.string());
    EXPECT_TRUE(store::OpenPlayerStores().saveOnDisk);
    EXPECT_EQ(save::Store().LoadInt("Money"), 12345);
    // The default differs from the saved city, so a lost setting would show as "Jakarta".
    EXPECT_EQ(engine::Settings().GetString("StartCity", "Jakarta"), "Semarang");
}

TEST_F(DataDirTest, AnUnusableFolderFallsBackToMemoryStores) {
    std::ofstream(tmp_.path() / "file") << "x";
    auto opened = store::OpenPlayerStores(tmp_.path() / "file" / "data");
    EXPECT_FALSE(opened.saveOnDisk);
    EXPECT_FALSE(opened.settingsOnDisk);
    ASSERT_FALSE(opened.messages.empty());
    // The fallback still has to take and return values, so play can go on without a usable folder.
    save::Store().Save("Money", 1);
    EXPECT_EQ(save::Store().LoadInt("Money"), 1);
}

}  // namespace
