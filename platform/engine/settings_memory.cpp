// The in-memory settings store and the process-wide settings slot.

#include <map>
#include <optional>
#include <variant>

#include "platform/engine/settings.h"
#include "platform/engine/static_state.h"

namespace engine {

namespace {

class MemorySettings final : public SettingsStore {
  public:
    int GetInt(std::string_view key, int def) override { return Get<int>(key).value_or(def); }
    float GetFloat(std::string_view key, float def) override { return Get<float>(key).value_or(def); }
    std::string GetString(std::string_view key, std::string_view def) override {
        auto v = Get<std::string>(key);
        return v ? *v : std::string(def);
    }
    void SetInt(std::string_view key, int v) override { Put(key, v); }
    void SetFloat(std::string_view key, float v) override { Put(key, v); }
    void SetString(std::string_view key, std::string_view v) override { Put(key, std::string(v)); }
    bool HasKey(std::string_view key) override { return entries_.find(key) != entries_.end(); }
    void DeleteKey(std::string_view key) override {
        if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    }
    void DeleteAll() override { entries_.clear(); }

  private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    void Put(std::string_view key, T&& v) {
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second = std::forward<T>(v);
        } else {
            entries_.emplace(std::string(key), std::forward<T>(v));
        }
    }
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }

    std::map<std::string, Value, std::less<>> entries_;
};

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

void InstallSettings(std::unique_ptr<SettingsStore> store) {
    Slot() = std::move(store);
}

}  // namespace engine
