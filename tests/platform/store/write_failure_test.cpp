// A store whose file stops taking writes (a full disk, a read-only file) tells the player once, keeps
// what it could not write in memory and writes it at the next save point that can.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>

#include "platform/save.h"
#include "platform/store/sqlite_store.h"
#include "platform/store_status.h"
#include "testkit/testkit.h"

namespace {

// SQLite's default file system with a switch: while `full`, every write fails as on a full disk.
class FullDisk {
  public:
    FullDisk() {
        // Taken before the registration below, because a null name asks for the current default,
        // which from then on is this object's own vfs_.
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "biskota-full-disk";
        // SQLite allocates this many bytes for each file it opens: room for the File wrapper and,
        // right behind it, for the default file system's own file structure.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        // Open is a static callback, and this pointer is its way back to the object.
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        // The 1 makes it the default, so stores that name no file system open their files through
        // it without knowing.
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Puts the old default back. The stores must be closed by then, because their files point to
    // methods_ inside this object.
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    // Static because Write and the truncate callback receive only a file handle, with no path to
    // the object.
    static inline bool full = false;

  private:
    struct File {
        // Must stay the first member: SQLite handles the wrapper as a sqlite3_file*, and the casts
        // between the two types depend on both having the same address.
        sqlite3_file self;
        sqlite3_file* real;  // the default file system's file, right behind this struct
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out) {
        auto* self = static_cast<FullDisk*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        // Points to the first byte after the wrapper, inside the space that szOsFile reserved.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Passes base_ and not vfs, because the copy's pAppData now holds this object while the
        // default's xOpen expects its own.
        const int rc = self->base_->xOpen(self->base_, name, file->real, flags, out);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            // SQLite takes a null pMethods to mean that there is no open file, and so does not
            // call xClose on it.
            file->self.pMethods = nullptr;
            return rc;
        }
        // Starting from a copy keeps the table's version number, which tells SQLite which of the
        // later methods exist. The callbacks are then replaced by forwarders, because SQLite
        // passes them the wrapper, and the default's functions would misread it as their own file
        // structure. The table is shared by all files; Real finds the right file for each call.
        self->methods_ = *file->real->pMethods;
        self->methods_.xWrite = &Write;
        self->methods_.xClose = &Close;
        self->methods_.xRead = [](sqlite3_file* g, void* b, int n, sqlite3_int64 o) {
            return Real(g)->pMethods->xRead(Real(g), b, n, o);
        };
        self->methods_.xTruncate = [](sqlite3_file* g, sqlite3_int64 size) {
            // Changing a file's length counts as a write here. Reads, syncs, locks and shared
            // memory still pass through while the disk is full, so a database can be opened and
            // read in that state.
            return full ? SQLITE_FULL : Real(g)->pMethods->xTruncate(Real(g), size);
        };
        self->methods_.xSync = [](sqlite3_file* g, int how) {
            return Real(g)->pMethods->xSync(Real(g), how);
        };
        self->methods_.xFileSize = [](sqlite3_file* g, sqlite3_int64* size) {
            return Real(g)->pMethods->xFileSize(Real(g), size);
        };
        self->methods_.xLock = [](sqlite3_file* g, int l) { return Real(g)->pMethods->xLock(Real(g), l); };
        self->methods_.xUnlock = [](sqlite3_file* g, int l) {
            return Real(g)->pMethods->xUnlock(Real(g), l);
        };
        self->methods_.xCheckReservedLock = [](sqlite3_file* g, int* r) {
            return Real(g)->pMethods->xCheckReservedLock(Real(g), r);
        };
        self->methods_.xFileControl = [](sqlite3_file* g, int op, void* arg) {
            return Real(g)->pMethods->xFileControl(Real(g), op, arg);
        };
        self->methods_.xSectorSize = [](sqlite3_file* g) { return Real(g)->pMethods->xSectorSize(Real(g)); };
        self->methods_.xDeviceCharacteristics = [](sqlite3_file* g) {
            return Real(g)->pMethods->xDeviceCharacteristics(Real(g));
        };
        self->methods_.xShmMap = [](sqlite3_file* g, int pg, int sz, int extend, void volatile** p) {
            return Real(g)->pMethods->xShmMap(Real(g), pg, sz, extend, p);
        };
        self->methods_.xShmLock = [](sqlite3_file* g, int offset, int n, int how) {
            return Real(g)->pMethods->xShmLock(Real(g), offset, n, how);
        };
        self->methods_.xShmBarrier = [](sqlite3_file* g) { Real(g)->pMethods->xShmBarrier(Real(g)); };
        self->methods_.xShmUnmap = [](sqlite3_file* g, int del) {
            return Real(g)->pMethods->xShmUnmap(Real(g), del);
        };
        self->methods_.xFetch = [](sqlite3_file* g, sqlite3_int64 o, int n, void** p) {
            return Real(g)->pMethods->xFetch(Real(g), o, n, p);
        };
        self->methods_.xUnfetch = [](sqlite3_file* g, sqlite3_int64 o, void* p) {
            return Real(g)->pMethods->xUnfetch(Real(g), o, p);
        };
        file->self.pMethods = &self->methods_;
        return rc;
    }
    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
        // Refused before the real file is reached, so a failed write leaves no partial data
        // behind.
        return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), data, n, offset);
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

// How often `part` shows on stderr, leaving out the log's own echo there ("[log] ..." lines, which
// debug builds print).
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // Each match is traced back to the start of its line, and lines that begin with "[log] " are
    // skipped. In "[log] x\nx\n", the x at 6 belongs to a line starting at 0 and is skipped, the x
    // at 8 starts its own line and counts, so the result is 1.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        const auto lineStart = text.rfind('\n', at);
        const auto from = lineStart == std::string::npos ? 0 : lineStart + 1;
        if (text.compare(from, 6, "[log] ") != 0) ++n;
    }
    return n;
}

class WriteFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testkit::ResetAll();
        FullDisk::full = false;
    }
    // The switch is static and outlives the fixture. TearDown also runs after a failed ASSERT has
    // ended the test body, so the next test does not inherit a full disk.
    void TearDown() override { FullDisk::full = false; }
    std::filesystem::path Db() const { return dir_.path() / "save.db"; }
    testkit::TempDir dir_;
    // Built with the fixture, so it is the default file system before a test opens a store. The
    // stores are local to the test bodies and close before it is destroyed.
    FullDisk disk_;
};

TEST_F(WriteFailureTest, UnsavedProgressIsReportedOnceKeptInMemoryAndWrittenWhenTheDiskHasRoom) {
    auto store = save::OpenSqliteStore(Db());
    ASSERT_NE(store, nullptr);
    // These three land while there is room and form the state that the file must still show during
    // the trouble.
    store->Save("Money", 100);
    store->Save("playername", "Budi");
    store->Save("lastpassenger", 1);

    FullDisk::full = true;
    testing::internal::CaptureStderr();
    store->Save("Money", 200);  // a single save
    {
        // The batch fails as a whole and adds a deletion to what is waiting, so not just values
        // have to be kept.
        save::Batch checkpoint(*store);  // a checkpoint
        store->Save("lastpassenger", 5);
        store->Save("lastposition", save::Vec3(1, 2, 3));
        store->Delete("playername");
    }
    store->Save("Money", 300);
    const std::string err = testing::internal::GetCapturedStderr();
    // The words in brackets are SQLite's own text for SQLITE_FULL, the code that FullDisk returns.
    const std::string says =
        "save store " + Db().string() + ": progress cannot be saved (database or disk is full)";
    // Once on stderr (not at every save point; the log may echo there too in a debug build).
    EXPECT_EQ(Count(err, "biskota: " + says), 1) << err;
    EXPECT_NE(store::WriteTrouble().find(says), std::string::npos) << store::WriteTrouble();
    // Counts stretches of trouble, not failed writes: three save points have failed by now, and
    // the count is 1.
    EXPECT_EQ(store::WriteTroubleCount(), 1);

    // The game reads what it saved...
    EXPECT_EQ(store->LoadInt("Money"), 300);
    EXPECT_EQ(store->LoadInt("lastpassenger"), 5);
    EXPECT_EQ(store->LoadVec3("lastposition"), save::Vec3(1, 2, 3));
    EXPECT_FALSE(store->Exists("playername"));
    {
        // ... while the file still holds the last checkpoint that landed, whole.
        auto other = save::OpenSqliteStore(Db());
        // Opened while the disk is still full, which works because reading is not affected. None
        // of the three failed save points may show here, not even in part.
        EXPECT_EQ(other->LoadInt("Money"), 100);
        EXPECT_EQ(other->LoadInt("lastpassenger"), 1);
        EXPECT_FALSE(other->Exists("lastposition"));
        EXPECT_EQ(other->LoadString("playername"), "Budi");
    }

    // Room again: the next save point writes everything that waited.
    FullDisk::full = false;
    testing::internal::CaptureStderr();
    {
        // The batch itself writes just "lastmap". Money, the passenger, the position and the
        // deletion come from what the store kept.
        save::Batch checkpoint(*store);
        store->Save("lastmap", "Semarang");
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("progress is saved again"), std::string::npos);
    EXPECT_EQ(store::WriteTrouble(), "");
    store.reset();
    store = save::OpenSqliteStore(Db());
    EXPECT_EQ(store->LoadInt("Money"), 300);
    EXPECT_EQ(store->LoadInt("lastpassenger"), 5);
    EXPECT_EQ(store->LoadVec3("lastposition"), save::Vec3(1, 2, 3));
    // Replaying only the saved values would bring "Budi" back, so the waiting deletion must reach
    // the file as well.
    EXPECT_FALSE(store->Exists("playername"));
    EXPECT_EQ(store->LoadString("lastmap"), "Semarang");

    // A new failure is a new trouble, told again; closing the store is a last save point.
    FullDisk::full = true;
    testing::internal::CaptureStderr();
    // The order of what waits matters: the wipe must come before the 50. The other way round,
    // Money would be lost too.
    store->DeleteAll();
    store->Save("Money", 50);
    EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "biskota: " + says), 1);
    EXPECT_EQ(store::WriteTroubleCount(), 2);
    EXPECT_FALSE(store->Exists("lastmap"));
    FullDisk::full = false;
    // Nothing is saved between the disk having room and this line, so closing the store has to do
    // the writing itself.
    store.reset();
    store = save::OpenSqliteStore(Db());
    EXPECT_EQ(store->LoadInt("Money"), 50);
    EXPECT_FALSE(store->Exists("lastmap"));
}

TEST_F(WriteFailureTest, TheSettingsStoreKeepsItsValuesTooAndARolledBackBatchStaysUndone) {
    auto settings = engine::OpenSqliteSettings(dir_.path() / "settings.db");
    auto store = save::OpenSqliteStore(Db());
    FullDisk::full = true;
    testing::internal::CaptureStderr();
    settings->SetString("StartCity", "Bandung");
    {
        // Begin and Rollback are called directly, without a Batch, to give the changes up on
        // purpose. They must not join the writes that wait for room.
        store->Begin();
        store->Save("lastpassenger", 9);
        store->Rollback();  // given up by the game itself: nothing of it is kept
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("settings store"), std::string::npos) << err;
    EXPECT_EQ(settings->GetString("StartCity", "Jakarta"), "Bandung");
    EXPECT_FALSE(store->Exists("lastpassenger"));
    FullDisk::full = false;
    // The next save point of this store, which has to carry the waiting "StartCity" along with
    // "Coin".
    settings->SetInt("Coin", 5);
    // Only the settings store's trouble has to be gone; the check leaves open what is said about
    // other stores.
    EXPECT_EQ(store::WriteTrouble().find("settings store"), std::string::npos) << store::WriteTrouble();
    settings.reset();
    settings = engine::OpenSqliteSettings(dir_.path() / "settings.db");
    EXPECT_EQ(settings->GetString("StartCity", "Jakarta"), "Bandung");
    EXPECT_EQ(settings->GetInt("Coin", 0), 5);
}

}  // namespace
