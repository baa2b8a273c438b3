#pragma once
// The save and settings stores kept in SQLite files (see key_value_db.h for the file layout).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/settings.h"
#include "platform/save.h"

namespace save {

// Opens (or creates) the save file. A damaged file is moved aside and a fresh one started. Returns
// null when the file cannot be used at all; `messages` (if given) receives what happened.
std::unique_ptr<SaveStore> OpenSqliteStore(const std::filesystem::path& path,
                                           std::vector<std::string>* messages = nullptr);

}  // namespace save

namespace engine {

// As save::OpenSqliteStore, for the settings file.
std::unique_ptr<SettingsStore> OpenSqliteSettings(const std::filesystem::path& path,
                                                  std::vector<std::string>* messages = nullptr);

}  // namespace engine
