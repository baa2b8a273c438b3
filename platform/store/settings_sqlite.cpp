// The settings store in a SQLite file.

#include "platform/store/key_value_db.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/value_codec.h"

namespace engine {

namespace {

using store::Cell;

// Each setter stores its value with one of these tags and the getter for that type asks with the
// same one. Values already saved carry the old text, so a changed tag no longer matches them.
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

class SqliteSettings final : public SettingsStore {
  public:
    explicit SqliteSettings(std::unique_ptr<store::KeyValueDb> db) : db_(std::move(db)) {}

    // `def` also stands in for a cell that is not an integer or does not fit an int, such as
    // 3000000000.
    int GetInt(std::string_view key, int def) override {
        auto cell = db_->FindTyped(key, kInt);
        return cell ? store::IntFromCell(*cell).value_or(def) : def;
    }
    // An integer cell is accepted too, so 2 reads as 2.0f. A NaN stored by SetFloat comes back as
    // `def`.
    float GetFloat(std::string_view key, float def) override {
        auto cell = db_->FindTyped(key, kFloat);
        return cell ? store::FloatFromCell(*cell).value_or(def) : def;
    }
    std::string GetString(std::string_view key, std::string_view def) override {
        auto cell = db_->FindTyped(key, kString);
        auto text = cell ? store::TextFromCell(*cell) : std::nullopt;
        // The text may be a view into `cell`, so it is copied out before `cell` goes out of scope.
        return std::string(text.value_or(def));
    }
    void SetInt(std::string_view key, int v) override { db_->Put(key, kInt, Cell::Int(v)); }
    void SetFloat(std::string_view key, float v) override {
        // Filled only for NaN; it has to outlive the Put call that reads the cell.
        std::array<char, 4> buffer;
        db_->Put(key, kFloat, store::FloatCell(v, buffer));
    }
    void SetString(std::string_view key, std::string_view v) override {
        db_->Put(key, kString, Cell::Text(v));
    }
    bool HasKey(std::string_view key) override { return db_->Exists(key); }
    std::vector<std::string> Keys() override { return db_->Keys(); }
    void DeleteKey(std::string_view key) override { db_->Delete(key); }
    void DeleteAll() override { db_->DeleteAll(); }

  private:
    std::unique_ptr<store::KeyValueDb> db_;
};

}  // namespace

std::unique_ptr<SettingsStore> OpenSqliteSettings(const std::filesystem::path& path,
                                                  std::vector<std::string>* messages) {
    auto opened = store::KeyValueDb::Open(path, "settings");
    // Appended before the null check, so the caller also learns why an open failed.
    if (messages) messages->insert(messages->end(), opened.messages.begin(), opened.messages.end());
    if (!opened.db) return nullptr;
    return std::make_unique<SqliteSettings>(std::move(opened.db));
}

}  // namespace engine
