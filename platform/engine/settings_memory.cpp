// The in-memory settings store and the process-wide settings slot.

#include <optional>
#include <string>

#include "platform/engine/settings.h"
#include "platform/engine/static_state.h"
#include "platform/engine/typed_map.h"

namespace engine {

namespace {

// All values sit in one map, so a key holds one value of one type at a time. After SetInt("a", 3),
// GetFloat("a", 1) finds no float and returns 1, while HasKey("a") is still true. A stored NaN or
// infinity reads as the default in the same way.
class MemorySettings final : public SettingsStore {
  public:
    int GetInt(std::string_view key, int def) override { return entries_.Get<int>(key).value_or(def); }
    float GetFloat(std::string_view key, float def) override {
        return entries_.Get<float>(key).value_or(def);
    }
    std::string GetString(std::string_view key, std::string_view def) override {
        auto v = entries_.Get<std::string>(key);
        return v ? *v : std::string(def);
    }
    void SetInt(std::string_view key, int v) override { entries_.Put(key, v); }
    void SetFloat(std::string_view key, float v) override { entries_.Put(key, v); }
    void SetString(std::string_view key, std::string_view v) override { entries_.Put(key, std::string(v)); }
    bool HasKey(std::string_view key) override { return entries_.Has(key); }
    std::vector<std::string> Keys() override { return entries_.Keys(); }
    void DeleteKey(std::string_view key) override { entries_.Erase(key); }
    void DeleteAll() override { entries_.Clear(); }

  private:
    TypedMap<int, float, std::string> entries_;
};

// A function-local static, so the slot exists on first use even when another file's static
// initialiser asks for settings before this file's have run.
std::unique_ptr<SettingsStore>& Slot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

const bool kResetHook = OnReset([] { Slot().reset(); });

}  // namespace

std::unique_ptr<SettingsStore> MakeMemorySettings() {
    return std::make_unique<MemorySettings>();
}

SettingsStore& Settings() {
    auto& store = Slot();
    if (!store) store = MakeMemorySettings();
    return *store;
}

// Destroys the store held before, so a reference kept from an earlier Settings() call must not be
// used after this. Installing null empties the slot, and the next Settings() call fills it with a
// new in-memory store.
void InstallSettings(std::unique_ptr<SettingsStore> store) {
    Slot() = std::move(store);
}

}  // namespace engine
