#pragma once
// One SQLite file holding a single table of typed values:
//   entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// `type` names the value's type ("int", "vec3", ...); `value` keeps it in the storage class that reads
// best by hand (integers as INTEGER, floats as REAL, strings as TEXT, vectors as little-endian BLOBs).
// Opened in WAL mode with synchronous=NORMAL: a committed transaction survives the process being
// killed at any moment. A file that is not a database, or fails the quick check, is moved aside under
// a timestamped name and a fresh file is used in its place.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// A value as stored: one of SQLite's storage classes. Views point into the database's own buffers
// and stay valid until the next call on the same KeyValueDb.
struct Cell {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;

    static Cell Int(std::int64_t v) { return {Kind::Integer, v, 0, {}}; }
    static Cell Float(double v) { return {Kind::Real, 0, v, {}}; }
    static Cell Text(std::string_view v) { return {Kind::Text, 0, 0, v}; }
    static Cell Blob(std::string_view v) { return {Kind::Blob, 0, 0, v}; }
};

class KeyValueDb {
  public:
    // How a file was found: usable, damaged (to be moved aside), or not usable now (locked, no access).
    enum class Health { Ok, Damaged, Failed };
    struct Verdict {
        Health health = Health::Ok;
        std::string detail;
    };
    struct Opened {
        std::unique_ptr<KeyValueDb> db;     // null when the file could not be used at all
        std::vector<std::string> messages;  // what happened, for the player and the log
    };
    // Opens (creating if needed) the file at `path`. `what` names the store in messages ("save").
    static Opened Open(const std::filesystem::path& path, std::string_view what);

    ~KeyValueDb();
    KeyValueDb(const KeyValueDb&) = delete;
    KeyValueDb& operator=(const KeyValueDb&) = delete;

    // Finds `key`; on success `type` and `value` describe the stored row.
    bool Find(std::string_view key, std::string_view& type, Cell& value);
    // The stored value of `key` when it was saved as `type`; nothing for another type or no row.
    std::optional<Cell> FindTyped(std::string_view key, std::string_view type);
    bool Exists(std::string_view key);
    // Every key that holds a value (what waits in memory included), sorted.
    std::vector<std::string> Keys();
    void Put(std::string_view key, std::string_view type, const Cell& value);
    void Delete(std::string_view key);
    void DeleteAll();

    // Nested transactions (savepoints). Rollback undoes the innermost level only. A write that fails
    // inside a transaction (disk full, read-only file, locked by another program) drops the whole
    // outermost transaction from the file: later writes in it are skipped and the last Commit rolls
    // back, so its keys land all together or not at all.
    //
    // What could not be written is not lost: it stays in memory (reads see it) and is written again,
    // in one transaction with the changes of the next save point (the next outermost Commit, or the
    // next write outside a transaction). The first failure is reported once (log, stderr and
    // store::WriteTrouble()); a save point that lands ends the trouble.
    void Begin();
    void Commit();
    void Rollback();
    int depth() const { return depth_; }
    // True while changes wait in memory for a save point that lands.
    bool HasUnsaved() const { return !unsaved_.empty() || unsavedClear_; }

    const std::filesystem::path& path() const { return path_; }

  private:
    KeyValueDb(sqlite3* db, std::filesystem::path path, std::string what);
    static Verdict TryOpen(const std::filesystem::path& path, std::string_view what,
                           std::unique_ptr<KeyValueDb>& out, std::vector<std::string>& notes);
    // Finalizes the statements and hands back the connection, still open.
    sqlite3* Detach();
    bool Prepare(std::string* error);
    bool Run(sqlite3_stmt* stmt, std::string_view action, std::string_view key);
    bool Exec(const std::string& sql, std::string_view action);
    void Abandon();

    // A change as kept in memory until it is on disk.
    struct Change {
        enum class Kind { Put, Erase, Clear } kind = Kind::Put;
        std::string key, type;
        Cell::Kind cell = Cell::Kind::Null;
        std::int64_t integer = 0;
        double real = 0;
        std::string bytes;
        Cell value() const { return {cell, integer, real, bytes}; }
    };
    // The SQL statements of a change; false when one failed.
    bool Write(Change::Kind kind, std::string_view key, std::string_view type, const Cell& value);
    void WriteUnsaved();
    // Adds `change` to what waits in memory.
    void Keep(Change change);
    // Looks `key` up among the changes not (yet) in the file: true when they decide, with `change`
    // set to the value (null: absent).
    bool FindUnsaved(std::string_view key, const Change*& change) const;
    // Runs one change: in the open transaction (recorded in the journal), else as its own save point.
    void Apply(Change::Kind kind, std::string_view key, std::string_view type, const Cell& value);
    void NoteFailure();
    void NoteSuccess();

    sqlite3* db_;
    std::filesystem::path path_;
    std::string what_;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string typeBuffer_;
    std::string valueBuffer_;
    int depth_ = 0;
    // A write failed in the open transaction: nothing more is written until it is dropped.
    bool failed_ = false;
    std::string lastError_;  // SQLite's message of the last failed write
    // The open transaction's changes in order, and where each nested level began.
    std::vector<Change> journal_;
    std::vector<std::size_t> levels_;
    // Changes that failed to land, by key; unsavedClear_: every row not listed here is gone too.
    std::map<std::string, Change, std::less<>> unsaved_;
    bool unsavedClear_ = false;
    bool troubled_ = false;  // the current failure has been reported
};

// Moves `path` and its -wal/-shm companions aside to `<name>.corrupt-YYYYMMDD-HHMMSS` (plus a counter
// if that name is taken); never replaces an existing file. Returns the new name of the main file, or
// an empty path when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string* error);

}  // namespace store
