/*
 * Keeps typed values under string keys in an SQLite table and holds changes in memory while the
 * file cannot take them. Open checks the file, moves a damaged one aside and tries again with a
 * fresh one. Changes pass through Apply, which writes them and, inside a transaction, also records
 * them in journal_; if that transaction fails, the outermost Commit moves the record to unsaved_.
 * Reads consult these pending changes before the file. The next outermost Begin writes unsaved_
 * again, and it is emptied after a commit that succeeds.
 */
#include "platform/store/key_value_db.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <utility>

#include "platform/engine/log.h"
#include "platform/store_status.h"

namespace store {

namespace {

using Health = KeyValueDb::Health;
using Verdict = KeyValueDb::Verdict;

bool IsDamage(int rc) {
    // The low byte is the primary result code, so extended variants of these two count as well.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Must be called before the next SQLite call on this connection, which may replace the error text.
Verdict FromCode(sqlite3* db, int rc) {
    return {IsDamage(rc) ? Health::Damaged : Health::Failed, sqlite3_errmsg(db)};
}

// Runs the quick check; any answer other than one "ok" row means the file is damaged.
Verdict QuickCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return FromCode(db, rc);
    std::string problems;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string_view line = text ? text : "";
        if (line == "ok") continue;
        // The text stops growing once it reaches 200 bytes, but the loop still runs to the end,
        // because the last step code tells whether the check itself completed.
        if (problems.size() < 200) {
            if (!problems.empty()) problems += "; ";
            problems += line;
        }
    }
    Verdict verdict = rc == SQLITE_DONE ? Verdict{} : FromCode(db, rc);
    sqlite3_finalize(stmt);
    // An error while stepping outranks the problems listed so far, since FromCode already decides
    // between damaged and failed.
    if (verdict.health == Health::Ok && !problems.empty()) verdict = {Health::Damaged, problems};
    return verdict;
}

// Brings a healthy file to our layout and journal settings.
Verdict Setup(sqlite3* db, std::vector<std::string>& notes) {
    // Waits up to two seconds for a lock held by another connection before giving up as busy.
    sqlite3_busy_timeout(db, 2000);
    Verdict verdict = QuickCheck(db);
    if (verdict.health != Health::Ok) return verdict;

    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return FromCode(db, rc);
    rc = sqlite3_step(stmt);
    std::string mode;
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        mode = text ? text : "";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return FromCode(db, rc);
    // Without WAL (a file system that cannot share memory) the rollback journal still commits
    // atomically, so the store stays usable.
    if (mode != "wal") notes.push_back(fmt::format("journal mode is '{}', not 'wal'", mode));

    // The value column has no declared type, so integers, reals, text and blobs are stored just as
    // they were bound. An existing table of the same name is left as it is, whatever its columns;
    // Prepare finds out whether it fits.
    const char* sql =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS entries("
        "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;";
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromCode(db, rc);
    return {};
}

// A file that exists, is not empty and does not start with SQLite's header is not a database.
Verdict PeekHeader(const std::filesystem::path& path) {
    static constexpr char kHeader[16] = "SQLite format 3";  // with its terminating zero
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};  // absent (to be created), or not readable: SQLite will say
    char head[16] = {};
    in.read(head, sizeof head);
    if (in.gcount() == 0) return {};  // empty: a valid empty database
    // A file with fewer than 16 bytes cannot hold the header, so it counts as damaged too.
    if (in.gcount() < static_cast<std::streamsize>(sizeof head) ||
        std::memcmp(head, kHeader, sizeof head) != 0)
        return {Health::Damaged, "not a database file"};
    return {};
}

// Local time to the second. Two moves within the same second get the same stamp, which MoveAside
// tells apart with a number.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to, int& err) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // The file system cannot rename atomically without replacing: link, then unlink.
    if (link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    // The link has already refused an existing target with EEXIST; until this call the file
    // carries both names.
    unlink(from.c_str());
    return true;
}

// Looks at a symbolic link itself and not at its target, so a dangling link still counts as a name
// in use.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void Report(std::string_view line) {
    engine::log::Warn("{}", line);
    // A string view need not end in a zero, so its length is passed along.
    std::fprintf(stderr, "biskota: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

// Returns the new path, or an empty one with the reason in error, which may be null. The first
// name tried ends in the time stamp, the next ones add -2, -3 and so on up to -100.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string* error) {
    const std::string base = path.string();
    const std::string stamp = base + ".corrupt-" + Timestamp();
    static constexpr const char* kCompanions[] = {"-wal", "-shm"};
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string target = attempt == 1 ? stamp : fmt::format("{}-{}", stamp, attempt);
        // All three names must be free, because SQLite finds the companions by the database's name
        // plus the suffix; the moved set has to keep matching names to be opened together later.
        if (Exists(target) || Exists(target + "-wal") || Exists(target + "-shm")) continue;
        // Companions first: a write-ahead log left behind next to a fresh file would be replayed
        // into it.
        for (const char* suffix : kCompanions) {
            int err = 0;
            if (Exists(base + suffix) && !RenameNoReplace(base + suffix, target + suffix, err)) {
                if (error) *error = fmt::format("cannot move {}{}: {}", base, suffix, std::strerror(err));
                return {};
            }
        }
        int err = 0;
        if (RenameNoReplace(base, target, err)) return target;
        if (err == EEXIST) continue;
        if (error) *error = fmt::format("cannot move {}: {}", base, std::strerror(err));
        return {};
    }
    if (error) *error = "no free name to move it to";
    return {};
}

// Makes at most two attempts: the first may find damage and move the file aside, the second then
// starts afresh. A Failed verdict leaves the file where it is, since a lock or a missing
// permission says nothing about its contents. Without a usable file db stays empty, and the
// messages say why.
KeyValueDb::Opened KeyValueDb::Open(const std::filesystem::path& path, std::string_view what) {
    Opened result;
    auto report = [&](const std::string& line) {
        result.messages.push_back(line);
        Report(line);
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<std::string> notes;
        Verdict verdict = TryOpen(path, what, result.db, notes);
        // Notes describe a store that still works or come before a verdict, so they go to the log
        // and the message list but not to stderr.
        for (auto& note : notes) {
            auto line = fmt::format("{} store {}: {}", what, path.string(), note);
            engine::log::Warn("{}", line);
            result.messages.push_back(std::move(line));
        }
        if (verdict.health == Health::Ok) return result;
        // Damage on the second attempt ends the matter, so a folder where fresh files fail too
        // does not fill up with moved copies.
        if (verdict.health == Health::Failed || attempt == 1) {
            report(
                fmt::format("{} store {}: cannot use it ({}); progress is kept in memory for this run only",
                            what, path.string(), verdict.detail));
            return result;
        }
        std::string error;
        auto moved = MoveAside(path, &error);
        if (moved.empty()) {
            report(
                fmt::format("{} store {} is damaged ({}) and could not be moved aside ({}); it is left "
                            "untouched and progress is kept in memory for this run only",
                            what, path.string(), verdict.detail, error));
            return result;
        }
        report(fmt::format("{} store {} is damaged ({}); moved it aside to {} and started a fresh one", what,
                           path.string(), verdict.detail, moved.string()));
    }
    return result;
}

// Fills out only when the verdict is Ok. On any other verdict a connection opened here is closed
// again before returning.
KeyValueDb::Verdict KeyValueDb::TryOpen(const std::filesystem::path& path, std::string_view what,
                                        std::unique_ptr<KeyValueDb>& out, std::vector<std::string>& notes) {
    // A folder, a device or a pipe under the store's name is left alone: reading a pipe would wait
    // for ever.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return {Health::Failed,
                std::filesystem::is_directory(status) ? "it is a folder" : "not a regular file"};
    // Look before SQLite does: it would adopt (and on closing, fold in and delete) a write-ahead log
    // lying next to a file that is not a database at all.
    Verdict verdict = PeekHeader(path);
    if (verdict.health != Health::Ok) return verdict;

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // It is null when SQLite could not allocate one; then the text comes from the code, and
        // closing null does nothing.
        verdict = {Health::Failed, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        sqlite3_close_v2(raw);
        return verdict;
    }
    verdict = Setup(raw, notes);
    if (verdict.health == Health::Ok) {
        std::unique_ptr<KeyValueDb> db(new KeyValueDb(raw, path, std::string(what)));
        std::string error;
        if (db->Prepare(&error)) {
            out = std::move(db);
            return verdict;
        }
        // The statements did not compile against the existing table, so its layout is not ours.
        // Calling it damaged makes Open move the file aside instead of writing into it.
        verdict = {Health::Damaged, "unexpected table layout: " + error};
        // Takes the handle back before the object is destroyed, because the destructor would close
        // it and the checkpoint setting below still needs it open.
        raw = db->Detach();
        db.reset();
    }
    // Leave a damaged file and its log exactly as they are, for moving aside.
    if (verdict.health == Health::Damaged)
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(raw);
    return verdict;
}

KeyValueDb::KeyValueDb(sqlite3* db, std::filesystem::path path, std::string what)
    : db_(db), path_(std::move(path)), what_(std::move(what)) {}

KeyValueDb::~KeyValueDb() {
    if (depth_ > 0) engine::log::Warn("{} store closed inside a transaction; its changes are dropped", what_);
    // A last save point for what still waits in memory.
    if (depth_ == 0 && HasUnsaved()) {
        // Begin writes the waiting changes and Commit forgets them if they reached the file, so
        // whatever still waits afterwards is lost.
        Begin();
        Commit();
        if (HasUnsaved())
            engine::log::Error("{} store: {} changes could not be saved and are lost", what_,
                               unsaved_.size() + (unsavedClear_ ? 1 : 0));
    }
    EndWriteTrouble(what_);
    sqlite3_close_v2(Detach());
}

// Hands the bare connection to the caller, who must close it. The statements are finalized first,
// since sqlite3_close_v2 keeps a connection alive until its last statement is gone. A second call
// finds only nulls and returns null.
sqlite3* KeyValueDb::Detach() {
    for (sqlite3_stmt** stmt : {&find_, &exists_, &put_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    return std::exchange(db_, nullptr);
}

// Compiling the statements also tests the table layout, as a missing column makes it fail.
// Statements compiled before a failure stay in their members for Detach to finalize. The error
// pointer must not be null.
bool KeyValueDb::Prepare(std::string* error) {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Item items[] = {
        {&find_, "SELECT type, value FROM entries WHERE key = ?1"},
        {&exists_, "SELECT 1 FROM entries WHERE key = ?1"},
        {&put_, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)"},
        {&delete_, "DELETE FROM entries WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM entries"},
    };
    for (const Item& item : items) {
        if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr) !=
            SQLITE_OK) {
            *error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Steps a bound statement once; the caller resets it afterwards. A failure inside a transaction
// sets failed_, and from then on no change is sent to the file until the outermost level ends.
bool KeyValueDb::Run(sqlite3_stmt* stmt, std::string_view action, std::string_view key) {
    int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        lastError_ = sqlite3_errmsg(db_);
        // Once reported, a lasting failure is not logged again at every save point.
        if (!troubled_) engine::log::Error("{} store: {} '{}' failed: {}", what_, action, key, lastError_);
        if (depth_ > 0) failed_ = true;
    }
    return ok;
}

// For SQL without parameters; the text may hold several statements, as the one in Rollback does. A
// failure marks an open transaction in the same way as in Run.
bool KeyValueDb::Exec(const std::string& sql, std::string_view action) {
    char* message = nullptr;
    bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) {
        lastError_ = message ? message : sqlite3_errmsg(db_);
        if (!troubled_) engine::log::Error("{} store: {} failed: {}", what_, action, lastError_);
        if (depth_ > 0) failed_ = true;
    }
    sqlite3_free(message);
    return ok;
}

void KeyValueDb::Abandon() {
    // Autocommit is off while a transaction is open. SQLite ends one by itself after some errors,
    // such as a full disk, and a ROLLBACK would then be an error of its own.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    failed_ = false;
    if (!troubled_)
        engine::log::Error(
            "{} store: a write in the transaction failed, so none of its changes reached the file; they "
            "are kept in memory for the next save point",
            what_);
}

void KeyValueDb::NoteFailure() {
    // A spell of trouble is announced once: later failures return here until NoteSuccess resets
    // the flag.
    if (troubled_) return;
    troubled_ = true;
    const auto line = fmt::format(
        "{} store {}: progress cannot be saved ({}); it is kept in memory and saved at the next save point "
        "that can write",
        what_, path_.string(), lastError_);
    Report(line);
    BeginWriteTrouble(what_, lastError_, line);
}

void KeyValueDb::NoteSuccess() {
    if (!troubled_) return;
    troubled_ = false;
    const auto line = fmt::format("{} store {}: progress is saved again", what_, path_.string());
    engine::log::Info("{}", line);
    std::fprintf(stderr, "biskota: %s\n", line.c_str());
    EndWriteTrouble(what_);
}

void KeyValueDb::Keep(Change change) {
    if (change.kind == Change::Kind::Clear) {
        // A clear overrides whatever waited before it. The flag remembers that the file's own rows
        // have to go before any later change is written.
        unsaved_.clear();
        unsavedClear_ = true;
        return;
    }
    // The key is copied out because the change that holds it is moved in the same call. A later
    // change to a key replaces the earlier one, so three saves of one key cost one write.
    std::string key = change.key;
    unsaved_.insert_or_assign(std::move(key), std::move(change));
}

// Answers a read from memory where possible. True means memory settles it: change then points to
// the value, or is null when the key counts as absent. False means the file has to be asked.
bool KeyValueDb::FindUnsaved(std::string_view key, const Change*& change) const {
    change = nullptr;
    // In a transaction that writes, the file holds everything (what waited was written first).
    if (depth_ > 0 && !failed_) return false;
    if (depth_ > 0) {
        // Read from the newest entry back, so the latest change wins. After a clear followed by a
        // put of a, looking for a meets the put first, while b runs into the clear and is absent.
        for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
            if (it->kind == Change::Kind::Clear) return true;
            if (it->key != key) continue;
            if (it->kind == Change::Kind::Put) change = &*it;
            return true;
        }
    }
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        if (it->second.kind == Change::Kind::Put) change = &it->second;
        return true;
    }
    // With a clear pending, rows still in the file no longer count, so a key without a newer
    // change is absent.
    return unsavedClear_;
}

bool KeyValueDb::Write(Change::Kind kind, std::string_view key, std::string_view type, const Cell& value) {
    bool ok = false;
    switch (kind) {
        case Change::Kind::Put: {
            // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. That holds because
            // the views stay alive during this call and the bindings are cleared before it
            // returns.
            sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(put_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
            const int size = static_cast<int>(value.bytes.size());
            switch (value.kind) {
                case Cell::Kind::Integer:
                    sqlite3_bind_int64(put_, 3, value.integer);
                    break;
                case Cell::Kind::Real:
                    sqlite3_bind_double(put_, 3, value.real);
                    break;
                case Cell::Kind::Text:
                    sqlite3_bind_text(put_, 3, value.bytes.data(), size, SQLITE_STATIC);
                    break;
                case Cell::Kind::Blob:
                    sqlite3_bind_blob(put_, 3, value.bytes.data(), size, SQLITE_STATIC);
                    break;
                case Cell::Kind::Null:
                    sqlite3_bind_null(put_, 3);
                    break;
            }
            ok = Run(put_, "saving", key);
            // Resetting ends the statement's run, so it holds no lock and can be bound again. Run
            // has already read the error text by then.
            sqlite3_reset(put_);
            sqlite3_clear_bindings(put_);
            break;
        }
        case Change::Kind::Erase:
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Run(delete_, "deleting", key);
            sqlite3_reset(delete_);
            sqlite3_clear_bindings(delete_);
            break;
        case Change::Kind::Clear:
            ok = Run(deleteAll_, "deleting", "*");
            sqlite3_reset(deleteAll_);
            break;
    }
    return ok;
}

void KeyValueDb::WriteUnsaved() {
    // The clear goes first because it is older than the changes kept beside it; in the other order
    // it would wipe them out. The first failure stops the writing, and unsaved_ stays complete for
    // another try.
    if (unsavedClear_ && !Write(Change::Kind::Clear, "*", {}, {})) return;
    for (const auto& [key, c] : unsaved_)
        if (!Write(c.kind, c.key, c.type, c.value())) return;
}

// Takes one of three ways. Inside a transaction the change is written and journalled. Outside one,
// if older changes wait in memory, a transaction is opened to carry them along. Otherwise it is a
// single write that SQLite commits by itself, and a failure moves the change to memory.
void KeyValueDb::Apply(Change::Kind kind, std::string_view key, std::string_view type, const Cell& value) {
    auto record = [&] {
        Change c;
        c.kind = kind;
        c.key = key;
        c.type = type;
        c.cell = value.kind;
        c.integer = value.integer;
        c.real = value.real;
        c.bytes = value.bytes;
        return c;
    };
    if (depth_ > 0) {
        if (!failed_) Write(kind, key, type, value);
        // Recorded even when the file took it, because a later failure undoes the whole
        // transaction and Commit then needs every change to keep in memory.
        journal_.push_back(record());
        return;
    }
    if (HasUnsaved()) {
        // A save point: what waits in memory goes with this change, all in one transaction.
        Begin();
        // Begin has raised depth_, so this call takes the branch above and does not recurse again.
        Apply(kind, key, type, value);
        Commit();
        return;
    }
    if (Write(kind, key, type, value)) return;
    Keep(record());
    NoteFailure();
}

std::optional<Cell> KeyValueDb::FindTyped(std::string_view key, std::string_view type) {
    std::string_view storedType;
    Cell cell;
    // A value stored under another type is treated exactly like a missing key.
    if (!Find(key, storedType, cell) || storedType != type) return std::nullopt;
    return cell;
}

// The returned type is a view of a buffer in this object, so it holds only until the next Find.
bool KeyValueDb::Find(std::string_view key, std::string_view& type, Cell& value) {
    if (const Change* c = nullptr; FindUnsaved(key, c)) {
        // The key was deleted in memory, so the file is not asked even though it may still hold
        // the old row.
        if (!c) return false;
        typeBuffer_ = c->type;
        valueBuffer_ = c->bytes;
        type = typeBuffer_;
        value = {c->cell, c->integer, c->real, valueBuffer_};
        return true;
    }
    sqlite3_bind_text(find_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(find_);
    bool found = rc == SQLITE_ROW;
    if (found) {
        // Copy out and reset at once so no read transaction stays open.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(find_, 0));
        typeBuffer_.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(find_, 0)));
        type = typeBuffer_;
        value = {};
        switch (sqlite3_column_type(find_, 1)) {
            case SQLITE_INTEGER:
                value = Cell::Int(sqlite3_column_int64(find_, 1));
                break;
            case SQLITE_FLOAT:
                value = Cell::Float(sqlite3_column_double(find_, 1));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                bool blob = sqlite3_column_type(find_, 1) == SQLITE_BLOB;
                auto data = blob ? static_cast<const char*>(sqlite3_column_blob(find_, 1))
                                 : reinterpret_cast<const char*>(sqlite3_column_text(find_, 1));
                // The length comes from SQLite and not from a terminator, so zero bytes inside a
                // value survive. SQLite gives a null pointer for an empty blob, which becomes an
                // empty string here.
                valueBuffer_.assign(data ? data : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(find_, 1)));
                value = blob ? Cell::Blob(valueBuffer_) : Cell::Text(valueBuffer_);
                break;
            }
            default:
                break;
        }
    } else if (rc != SQLITE_DONE) {
        // A failed read is logged and reported as absent; it does not mark the transaction as
        // failed.
        engine::log::Error("{} store: reading '{}' failed: {}", what_, key, sqlite3_errmsg(db_));
    }
    sqlite3_reset(find_);
    sqlite3_clear_bindings(find_);
    return found;
}

std::vector<std::string> KeyValueDb::Keys() {
    // Candidates from the file, from what waits in memory and from the open transaction; Exists
    // decides for each as every read does.
    std::vector<std::string> keys;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key FROM entries", -1, &all, nullptr) == SQLITE_OK) {
        while (sqlite3_step(all) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                              static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
    }
    sqlite3_finalize(all);
    // Keys with a pending delete are added too, and the filter below removes them. With a and b in
    // the file, b deleted and c saved in memory, the candidates a, b, b, c end up as a, c.
    for (const auto& [key, change] : unsaved_) keys.push_back(key);
    for (const Change& c : journal_)
        if (c.kind == Change::Kind::Put) keys.push_back(c.key);
    // Sorting also brings equal keys next to each other, which unique needs in order to drop them.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::erase_if(keys, [this](const std::string& k) { return !Exists(k); });
    return keys;
}

bool KeyValueDb::Exists(std::string_view key) {
    if (const Change* c = nullptr; FindUnsaved(key, c)) return c != nullptr;
    sqlite3_bind_text(exists_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(exists_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        engine::log::Error("{} store: reading '{}' failed: {}", what_, key, sqlite3_errmsg(db_));
    sqlite3_reset(exists_);
    return rc == SQLITE_ROW;
}

void KeyValueDb::Put(std::string_view key, std::string_view type, const Cell& value) {
    Apply(Change::Kind::Put, key, type, value);
}

void KeyValueDb::Delete(std::string_view key) {
    Apply(Change::Kind::Erase, key, {}, {});
}

void KeyValueDb::DeleteAll() {
    Apply(Change::Kind::Clear, {}, {}, {});
}

void KeyValueDb::Begin() {
    if (depth_ == 0) {
        // The journal and its level marks cover one outermost transaction, so leftovers from a
        // rolled-back or failed one must not leak into this one.
        journal_.clear();
        levels_.clear();
    }
    // Marks where this level starts in the journal, so that Rollback can cut off just its own
    // changes.
    levels_.push_back(journal_.size());
    ++depth_;
    // The outermost savepoint starts a transaction, as none is open yet. Since depth_ has been
    // raised already, a failure here marks the transaction as failed, and its changes are
    // collected in the journal alone.
    if (!failed_) Exec(fmt::format("SAVEPOINT level{}", depth_), "starting a transaction");
    // What waits in memory is written first, so it lands with this transaction.
    if (depth_ == 1 && !failed_ && HasUnsaved()) WriteUnsaved();
}

void KeyValueDb::Commit() {
    if (depth_ == 0) {
        engine::log::Warn("{} store: commit without a transaction", what_);
        return;
    }
    // Releasing level1 commits to the file; releasing an inner level only merges it into the one
    // around it. The depth is lowered afterwards, so that a failing release still sets failed_.
    if (!failed_) Exec(fmt::format("RELEASE level{}", depth_), "committing");
    levels_.pop_back();
    if (--depth_ > 0) return;
    if (failed_) {
        Abandon();
        // Replayed in order on top of what already waited, so a clear drops the older changes and
        // the last change to each key remains.
        for (Change& c : journal_) Keep(std::move(c));
        journal_.clear();
        NoteFailure();
        return;
    }
    journal_.clear();
    // Begin wrote these within the transaction that has just been committed, so they can be
    // forgotten now and not earlier.
    unsaved_.clear();
    unsavedClear_ = false;
    NoteSuccess();
}

void KeyValueDb::Rollback() {
    if (depth_ == 0) {
        engine::log::Warn("{} store: rollback without a transaction", what_);
        return;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, so the RELEASE is needed
    // to remove it.
    if (!failed_) Exec(fmt::format("ROLLBACK TO level{0}; RELEASE level{0}", depth_), "rolling back");
    // With marks at 0 and 3 and five entries in the journal, rolling back the inner level leaves
    // the first three.
    journal_.resize(levels_.back());
    levels_.pop_back();
    // A failed inner level leaves failed_ set, because the file is out of step until the outermost
    // level ends. Changes in unsaved_ stay there, since whatever Begin wrote of them has been
    // undone as well.
    if (--depth_ == 0 && failed_) {
        Abandon();
        NoteFailure();
    }
}

}  // namespace store
