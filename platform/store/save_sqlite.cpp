// The save store in a SQLite file.

#include "platform/store/key_value_db.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/value_codec.h"

namespace save {

namespace {

using store::Cell;

// These names are written to the file's type column and compared on load. Renaming one makes
// values already saved under the old name read as absent.
constexpr std::string_view kBool = "bool";
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";
constexpr std::string_view kVec3 = "vec3";
constexpr std::string_view kQuat = "quat";

// Turns typed saves and loads into Cells tagged with a type name, and leaves storage, transactions
// and failed writes to KeyValueDb. A key holds one row, so saving it as another type replaces the
// old value, and loading it as the old type then gives nothing.
class SqliteStore final : public SaveStore {
  public:
    explicit SqliteStore(std::unique_ptr<store::KeyValueDb> db) : db_(std::move(db)) {}

    bool Exists(std::string_view key) override { return db_->Exists(key); }
    std::vector<std::string> Keys() override { return db_->Keys(); }
    void Delete(std::string_view key) override { db_->Delete(key); }
    void DeleteAll() override { db_->DeleteAll(); }

    void Save(std::string_view key, bool v) override { db_->Put(key, kBool, Cell::Int(v ? 1 : 0)); }
    void Save(std::string_view key, int v) override { db_->Put(key, kInt, Cell::Int(v)); }
    void Save(std::string_view key, float v) override {
        // Cell holds only a view of its bytes, so a buffer handed to the codec must outlive the
        // Put call. The same goes for the vector and quaternion buffers below.
        std::array<char, 4> buffer;
        db_->Put(key, kFloat, store::FloatCell(v, buffer));
    }
    void Save(std::string_view key, std::string_view v) override { db_->Put(key, kString, Cell::Text(v)); }
    void Save(std::string_view key, const Vec3& v) override {
        // Three floats of 4 bytes each; the quaternion below needs 16 bytes for four.
        std::array<char, 12> buffer;
        db_->Put(key, kVec3, store::FloatsCell(std::array<float, 3>{v.x, v.y, v.z}, buffer));
    }
    void Save(std::string_view key, const Quat& q) override {
        std::array<char, 16> buffer;
        // The order x, y, z, w is part of the stored format and has to match the indexes in
        // LoadQuat.
        db_->Put(key, kQuat, store::FloatsCell(std::array<float, 4>{q.x, q.y, q.z, q.w}, buffer));
    }

    std::optional<bool> LoadBool(std::string_view key) override {
        auto cell = db_->FindTyped(key, kBool);
        // The type name alone does not prove the storage class, so a row tagged bool that holds
        // text, for example, counts as absent. Any integer other than 0 reads as true.
        if (!cell || cell->kind != Cell::Kind::Integer) return std::nullopt;
        return cell->integer != 0;
    }
    std::optional<int> LoadInt(std::string_view key) override {
        auto cell = db_->FindTyped(key, kInt);
        // A missing row, a row of another type and a cell the codec turns down all give nullopt,
        // so callers cannot tell them apart.
        return cell ? store::IntFromCell(*cell) : std::nullopt;
    }
    std::optional<float> LoadFloat(std::string_view key) override {
        auto cell = db_->FindTyped(key, kFloat);
        return cell ? store::FloatFromCell(*cell) : std::nullopt;
    }
    std::optional<std::string> LoadString(std::string_view key) override {
        auto cell = db_->FindTyped(key, kString);
        if (!cell) return std::nullopt;
        auto text = store::TextFromCell(*cell);
        if (!text) return std::nullopt;
        // Copied because the view points into the database's buffers and ends with the next call
        // on it.
        return std::string(*text);
    }
    std::optional<Vec3> LoadVec3(std::string_view key) override {
        auto cell = db_->FindTyped(key, kVec3);
        auto v = cell ? store::FloatsFromCell<3>(*cell) : std::nullopt;
        if (!v) return std::nullopt;
        return Vec3((*v)[0], (*v)[1], (*v)[2]);
    }
    std::optional<Quat> LoadQuat(std::string_view key) override {
        auto cell = db_->FindTyped(key, kQuat);
        auto v = cell ? store::FloatsFromCell<4>(*cell) : std::nullopt;
        if (!v) return std::nullopt;
        // Set field by field, which keeps the stored order independent of the argument order of
        // any Quat constructor.
        Quat q;
        q.x = (*v)[0];
        q.y = (*v)[1];
        q.z = (*v)[2];
        q.w = (*v)[3];
        return q;
    }

    // Levels nest as savepoints in the database, so an inner Rollback leaves the outer level's
    // changes in place.
    void Begin() override { db_->Begin(); }
    void Commit() override { db_->Commit(); }
    void Rollback() override { db_->Rollback(); }

  private:
    std::unique_ptr<store::KeyValueDb> db_;
};

}  // namespace

std::unique_ptr<SaveStore> OpenSqliteStore(const std::filesystem::path& path,
                                           std::vector<std::string>* messages) {
    // The messages are passed on before the null check, so the caller also learns why a file could
    // not be opened.
    auto opened = store::KeyValueDb::Open(path, "save");
    if (messages) messages->insert(messages->end(), opened.messages.begin(), opened.messages.end());
    // Null tells the caller to choose a substitute; OpenPlayerStores installs a memory store then.
    if (!opened.db) return nullptr;
    return std::make_unique<SqliteStore>(std::move(opened.db));
}

}  // namespace save
