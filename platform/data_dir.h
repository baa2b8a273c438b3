#pragma once
// The player's data folder: the save and settings files, the log, screenshots.
// Chosen in this order: the folder set with SetDataDir (the apps' --data-dir flag), $BISKOTA_DATA_DIR,
// $XDG_DATA_HOME/biskota (when that is an absolute path), $HOME/.local/share/biskota.

#include <filesystem>
#include <string>
#include <string_view>

namespace store {

inline constexpr std::string_view kSaveFile = "save.db";
inline constexpr std::string_view kSettingsFile = "settings.db";
inline constexpr std::string_view kLogFile = "biskota.log";

std::filesystem::path DataDir();
// An empty path goes back to the environment's choice. A relative path is taken from the current
// folder at the time of the call.
void SetDataDir(const std::filesystem::path& dir);
// Creates the folder (and missing parents, readable by the player only) if needed.
bool EnsureDataDir(std::string* error = nullptr);
// A file in the data folder.
std::filesystem::path DataFile(std::string_view name);

}  // namespace store
