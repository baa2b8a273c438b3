#pragma once
// The settings store: int, float and string values under string keys, each read with a default.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual int GetInt(std::string_view key, int def = 0) = 0;
    virtual float GetFloat(std::string_view key, float def = 0) = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) = 0;
    virtual void SetInt(std::string_view key, int v) = 0;
    virtual void SetFloat(std::string_view key, float v) = 0;
    virtual void SetString(std::string_view key, std::string_view v) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // Every key that holds a value, sorted (for tools; not for the game's own logic).
    virtual std::vector<std::string> Keys() = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
};

// The process-wide settings store. Until one is installed, a fresh in-memory store is used.
SettingsStore& Settings();
void InstallSettings(std::unique_ptr<SettingsStore> store);
std::unique_ptr<SettingsStore> MakeMemorySettings();

}  // namespace engine
