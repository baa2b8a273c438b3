// A process killed while saving (kill -9, a few dozen times at random moments) leaves both files
// whole: each passes SQLite's integrity check and holds its last committed transaction.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/save.h"
#include "platform/store/sqlite_store.h"
#include "testkit/testkit.h"

namespace {

// The checkpoint's keys, all derived from one counter so a torn write shows.
void SaveCheckpoint(save::SaveStore& store, int n) {
    save::Batch batch(store);
    store.Save("lastposition", save::Vec3(float(n), 2.0f * n, -0.5f * n));
    store.Save("lastrotation", save::Quat(1.0f, 0.0f, float(n), 0.0f));
    store.Save("lastdistance", 0.25f * n);
    store.Save("lastfuel", 65.0f - n % 65);
    store.Save("lastpassenger", n);
    store.Save("lastparumba", n % 7);
    store.Save("lastmap", "map-" + std::to_string(n));
}

// Writes checkpoints n+1, n+2, ... for ever, each followed by a setting of the same number, and
// reports each committed number on `fd`.
[[noreturn]] void WriterChild(const std::filesystem::path& db, const std::filesystem::path& settingsDb,
                              int start, int fd) {
    auto store = save::OpenSqliteStore(db);
    auto settings = engine::OpenSqliteSettings(settingsDb);
    if (!store || !settings) _exit(3);
    for (int n = start + 1;; ++n) {
        SaveCheckpoint(*store, n);
        settings->SetInt("Coin", n);
        if (write(fd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

// SQLite's own check of every page and index of the file.
std::string IntegrityCheck(const std::filesystem::path& db) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return "cannot open";
    }
    std::string result;
    sqlite3_exec(
        raw, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "?";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(raw);
    return result;
}

TEST(SaveKill, AKilledWriterLeavesTheLastCommittedCheckpointWhole) {
    testkit::ResetAll();
    testkit::TempDir dir;
    const auto db = dir.path() / "save.db";
    const auto settingsDb = dir.path() / "settings.db";
    std::mt19937 random(7);
    int committed = 0;  // the last checkpoint known to be committed
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(db, settingsDb, committed, fds[1]);
        }
        close(fds[1]);
        // Let it run a random number of checkpoints, then kill it wherever it is.
        const int target = committed + 20 + static_cast<int>(random() % 300);
        int n = committed;
        while (n < target && read(fds[0], &n, sizeof n) == sizeof n) {
        }
        usleep(static_cast<useconds_t>(random() % 400));  // anywhere inside the next write
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &n, sizeof n) == sizeof n) {
        }
        close(fds[0]);

        EXPECT_EQ(IntegrityCheck(db), "ok") << "round " << round;
        EXPECT_EQ(IntegrityCheck(settingsDb), "ok") << "round " << round;
        std::vector<std::string> messages;
        auto store = save::OpenSqliteStore(db, &messages);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(messages.empty()) << messages.front();
        const int stored = store->Load<int>("lastpassenger", -1);
        // The reported one, or the next one if it was committed but not yet reported.
        EXPECT_GE(stored, n);
        EXPECT_LE(stored, n + 1);
        auto expected = save::MakeMemoryStore();
        SaveCheckpoint(*expected, stored);
        EXPECT_EQ(store->LoadVec3("lastposition"), expected->LoadVec3("lastposition"));
        EXPECT_EQ(store->LoadQuat("lastrotation"), expected->LoadQuat("lastrotation"));
        EXPECT_EQ(store->LoadFloat("lastdistance"), expected->LoadFloat("lastdistance"));
        EXPECT_EQ(store->LoadFloat("lastfuel"), expected->LoadFloat("lastfuel"));
        EXPECT_EQ(store->LoadInt("lastparumba"), expected->LoadInt("lastparumba"));
        EXPECT_EQ(store->LoadString("lastmap"), expected->LoadString("lastmap"));
        // The setting follows its checkpoint: the reported one, or the one after it.
        auto settings = engine::OpenSqliteSettings(settingsDb, &messages);
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(messages.empty()) << messages.front();
        const int coin = settings->GetInt("Coin", -1);
        EXPECT_GE(coin, n);
        EXPECT_LE(coin, stored);
        committed = stored;
    }
}

}  // namespace
