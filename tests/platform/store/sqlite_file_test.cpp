// What the SQLite stores do with files they find: damaged ones are moved aside, never overwritten.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "platform/engine/log.h"
#include "platform/store/key_value_db.h"
#include "platform/store/sqlite_store.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads up to the end of the file. A file that cannot be opened gives an empty string, not an
    // error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files in `dir` whose names start with `prefix`, sorted.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    // directory_iterator promises no order. Sorting puts a bare name before the same name with a
    // suffix, so the moved database comes first, then its "-shm", then its "-wal"; the tests rely
    // on this when they take moved[0] as the database.
    std::sort(found.begin(), found.end());
    return found;
}

bool TailContains(std::string_view text) {
    for (const auto& line : engine::log::Tail(50))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class SqliteFileTest : public ::testing::Test {
  protected:
    void SetUp() override { testkit::ResetAll(); }
    fs::path Db() const { return dir_.path() / "save.db"; }
    testkit::TempDir dir_;
};

TEST_F(SqliteFileTest, AGarbageFileIsMovedAsideWithItsCompanionsAndAFreshStoreIsUsed) {
    std::string garbage;
    // 200 times 23 characters is 4600 bytes, well past the length of SQLite's 100-byte header, so
    // the file is refused for its content and not for being too short.
    for (int i = 0; i < 200; ++i) garbage += "this is not a database ";
    WriteFile(Db(), garbage);
    // SQLite finds a log by the database's name plus "-wal". If these two stayed behind, they
    // would lie beside the fresh database as if they belonged to it.
    WriteFile(Db().string() + "-wal", "old log");
    WriteFile(Db().string() + "-shm", "old index");

    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    auto store = save::OpenSqliteStore(Db(), &messages);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    // One message covers the whole move, although three files change their names.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("moved it aside"), std::string::npos) << messages[0];
    EXPECT_NE(err.find("biskota: save store"), std::string::npos) << err;
    EXPECT_TRUE(TailContains("warning: save store"));

    const auto moved = FilesStartingWith(dir_.path(), "save.db.corrupt-");
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_TRUE(
        std::regex_match(moved[0].filename().string(), std::regex(R"(save\.db\.corrupt-\d{8}-\d{6})")))
        << moved[0];
    // Each file must keep its own bytes under its new name, which also shows that the companions
    // took the same time stamp as the database.
    EXPECT_EQ(ReadFile(moved[0]), garbage);
    EXPECT_EQ(ReadFile(moved[0].string() + "-shm"), "old index");
    EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), "old log");

    store->Save("Money", 10000);
    // The store is closed first, so that the second open meets a finished file. That open must be
    // silent: the fresh store is healthy and nothing is moved again.
    store.reset();
    messages.clear();
    store = save::OpenSqliteStore(Db(), &messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(store->LoadInt("Money"), 10000);
}

TEST_F(SqliteFileTest, AZeroByteFileIsAnEmptyStoreAndStaysInPlace) {
    // SQLite takes a file of zero bytes for a new, empty database, so there is nothing to rescue
    // and nothing to report.
    WriteFile(Db(), "");
    std::vector<std::string> messages;
    auto store = save::OpenSqliteStore(Db(), &messages);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(FilesStartingWith(dir_.path(), "save.db.corrupt-").empty());
    EXPECT_FALSE(store->Exists("Money"));
    store->Save("Money", 5);
    EXPECT_EQ(store->LoadInt("Money"), 5);
}

TEST_F(SqliteFileTest, AFileWithDamagedPagesIsMovedAside) {
    {
        auto store = save::OpenSqliteStore(Db());
        // Declared after the store and therefore destroyed before it: the batch ends while the
        // store is still open, and the store then closes at the brace.
        save::Batch batch(*store);
        // 500 values of 100 characters are at least 50,000 bytes, which carries the file well past
        // the 16,384 that the size check below asks for.
        for (int i = 0; i < 500; ++i)
            store->Save("unlock-" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    ASSERT_FALSE(fs::exists(Db().string() + "-wal"));  // closing folded the log into the file
    // With the log gone, these bytes are the whole database. A log left beside it could have
    // supplied good copies of the pages damaged below.
    std::string bytes = ReadFile(Db());
    ASSERT_GT(bytes.size(), 4u * 4096);
    // Bytes 4096 to 12287 are overwritten, while the first 4096, header included, stay intact. The
    // file still looks like a SQLite database, so the damage shows only when more than the header
    // is examined. The filler varies from byte to byte: i = 4096 gives 0xA5, i = 4097 gives 0xA2.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    WriteFile(Db(), bytes);

    std::vector<std::string> messages;
    auto store = save::OpenSqliteStore(Db(), &messages);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("is damaged"), std::string::npos) << messages[0];
    // The file, and the (empty) log SQLite made beside it, moved aside untouched.
    const auto moved = FilesStartingWith(dir_.path(), "save.db.corrupt-");
    ASSERT_FALSE(moved.empty());
    // Comparing every byte shows that neither the examination nor the move changed the damaged
    // file.
    EXPECT_EQ(ReadFile(moved[0]), bytes);
    // The number of companions is left open; whatever was moved must carry the database's new name
    // as its prefix.
    for (const auto& companion : moved)
        EXPECT_EQ(companion.string().rfind(moved[0].string(), 0), 0u) << companion;
    EXPECT_FALSE(store->Exists("unlock-1"));
}

TEST_F(SqliteFileTest, DamagedFilesInQuickSuccessionAreAllKept) {
    // The stamp in the moved name goes down to seconds, so three rounds can easily fall within the
    // same one. Each needs a name of its own, or a later file would replace an earlier one.
    for (const char* garbage : {"first garbage file", "second garbage file", "third garbage file"}) {
        WriteFile(Db(), garbage);
        // The returned store is a temporary that closes at the end of this statement, so the next
        // round overwrites a file that nobody holds open.
        ASSERT_NE(save::OpenSqliteStore(Db()), nullptr);
    }
    std::vector<std::string> contents;
    for (const auto& path : FilesStartingWith(dir_.path(), "save.db.corrupt-"))
        contents.push_back(ReadFile(path));
    // Sorted by content, because the test does not depend on how names that share a second are
    // told apart. Exactly three entries also means that no companion files were moved.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"first garbage file", "second garbage file", "third garbage file"}));
}

TEST_F(SqliteFileTest, AFolderOrAPipeUnderTheNameIsLeftUntouched) {
    fs::create_directory(Db());  // a folder where the file should be
    std::vector<std::string> messages;
    // A null store together with one message is how an unusable path is reported; the folder is
    // neither moved nor replaced.
    EXPECT_EQ(save::OpenSqliteStore(Db(), &messages), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot use it (it is a folder)"), std::string::npos) << messages[0];
    EXPECT_TRUE(fs::is_directory(Db()));
    // A pipe nobody writes to: reading it would wait for ever.
    const fs::path fifo = dir_.path() / "settings.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    messages.clear();
    // Getting an answer at all is part of the test, since an open that tried to read the pipe
    // would hang here.
    EXPECT_EQ(engine::OpenSqliteSettings(fifo, &messages), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot use it (not a regular file)"), std::string::npos) << messages[0];
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(FilesStartingWith(dir_.path(), "save.db.corrupt-").empty());
    EXPECT_TRUE(FilesStartingWith(dir_.path(), "settings.db.corrupt-").empty());
}

TEST_F(SqliteFileTest, AHealthyFileLockedByAnotherProgramIsNotMovedAside) {
    {
        // The inner scope closes this store before the other connection asks for its exclusive
        // lock, which it could not get while the store was open.
        auto store = engine::OpenSqliteSettings(Db());
        store->SetInt("Coin", 100);
    }
    // Another connection holds an exclusive lock (rollback journal, exclusive locking mode).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    // In rollback-journal mode an exclusive transaction shuts out readers too, whereas in
    // write-ahead mode readers could go on. The UPDATE leaves a change pending that must never be
    // seen.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE;"
                           "BEGIN EXCLUSIVE; UPDATE entries SET value = 200;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);

    std::vector<std::string> messages;
    // A lock says nothing about the file's health, so the open fails with a message but must not
    // treat the file as damaged.
    EXPECT_EQ(engine::OpenSqliteSettings(Db(), &messages), nullptr);
    EXPECT_FALSE(messages.empty());
    EXPECT_TRUE(FilesStartingWith(dir_.path(), "save.db.corrupt-").empty());

    // The rollback undoes the 200. Exclusive locking mode keeps the lock even after the
    // transaction ends, so the connection must also be closed before the store can open the file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto store = engine::OpenSqliteSettings(Db());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coin", 0), 100);
}

TEST_F(SqliteFileTest, AWriteThatFailsInsideABatchKeepsTheWholeBatchOutOfTheFileUntilItCanLand) {
    // The refused statement alone fails (ABORT), or SQLite ends the whole transaction (ROLLBACK, as
    // on a full disk).
    for (std::string how : {"ABORT", "ROLLBACK"}) {
        // Each round starts without a file. The previous round's store went out of scope with the
        // loop body, so nothing still holds the old one.
        fs::remove(Db());
        auto store = save::OpenSqliteStore(Db());
        // Saved outside a batch, these two land at once and are the values that the file must
        // still show after the failed batch.
        store->Save("lastpassenger", 1);
        store->Save("lastmap", "Bandung");
        // Another program makes one key refuse writes.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
        // The trigger refuses just the one key, so the batch has an accepted write before the
        // refused one and another after it.
        const std::string trigger =
            "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'lastdistance' "
            "BEGIN SELECT RAISE(" +
            how + ", 'refused'); END;";
        ASSERT_EQ(sqlite3_exec(other, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);

        // Without this, the ROLLBACK round could find the ABORT round's log line and pass on that.
        engine::log::ClearTail();
        testing::internal::CaptureStderr();
        {
            save::Batch batch(*store);
            store->Save("lastpassenger", 2);
            store->Save("lastdistance", 5.0f);  // refused
            // In the ROLLBACK case SQLite has already ended the transaction here. A plain write
            // would now commit on its own and put half a batch into the file; the check for
            // "Bandung" below catches that.
            store->Save("lastmap", "Semarang");
        }
        EXPECT_NE(testing::internal::GetCapturedStderr().find("progress cannot be saved (refused)"),
                  std::string::npos)
            << how;
        EXPECT_TRUE(TailContains("none of its changes reached the file")) << how;
        // The file has none of the batch; the store keeps all of it.
        {
            // A second store on the same path sees just what was committed, not what the first one
            // keeps in memory. It closes at the end of this block.
            auto file = save::OpenSqliteStore(Db());
            EXPECT_EQ(file->LoadInt("lastpassenger"), 1) << how;
            EXPECT_FALSE(file->Exists("lastdistance")) << how;
            EXPECT_EQ(file->LoadString("lastmap"), "Bandung") << how;
        }
        EXPECT_EQ(store->LoadInt("lastpassenger"), 2) << how;
        EXPECT_EQ(store->LoadFloat("lastdistance"), 5.0f) << how;

        // Once the key is taken again, the next transaction carries the whole batch with it.
        ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        {
            // This batch names one key, yet "lastdistance" and "lastmap" from the failed one must
            // land with it. For "lastpassenger" the new 3 wins over the waiting 2.
            save::Batch batch(*store);
            store->Save("lastpassenger", 3);
        }
        // The store is closed and opened again so that the values below come from the file and not
        // from its memory.
        store.reset();
        store = save::OpenSqliteStore(Db());
        EXPECT_EQ(store->LoadInt("lastpassenger"), 3) << how;
        EXPECT_EQ(store->LoadFloat("lastdistance"), 5.0f) << how;
        EXPECT_EQ(store->LoadString("lastmap"), "Semarang") << how;
    }
}

}  // namespace
