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
    void Put(std::string_view key, std::string_view type, const Cell& value);
    void Delete(std::string_view key);
    void DeleteAll();

    // Nested transactions (savepoints). Rollback undoes the innermost level only. A write that fails
    // inside a transaction (disk full, locked by another program) drops the whole outermost
    // transaction: later writes in it are skipped and the last Commit rolls back, so its keys land
    // all together or not at all.
    void Begin();
    void Commit();
    void Rollback();
    int depth() const { return depth_; }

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
};

// Moves `path` and its -wal/-shm companions aside to `<name>.corrupt-YYYYMMDD-HHMMSS` (plus a counter
// if that name is taken); never replaces an existing file. Returns the new name of the main file, or
// an empty path when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string* error);

}  // namespace store
