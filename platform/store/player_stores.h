#pragma once
// Start-up of the player's stores: the apps call OpenPlayerStores once, before building a world.

#include <filesystem>
#include <string>
#include <vector>

namespace store {

struct PlayerStores {
    bool saveOnDisk = false;      // false: the save store lives in memory for this run
    bool settingsOnDisk = false;  // the same for the settings store
    bool logOnDisk = false;
    std::vector<std::string> messages;  // anything the player should know (damaged files moved aside, ...)
};

// Creates the data folder if needed, opens the log file and the save and settings files in it and
// installs both stores. A store whose file cannot be used is replaced by an in-memory one.
// `dataDir` is the --data-dir flag's value; empty keeps the folder the environment gives (DataDir()).
PlayerStores OpenPlayerStores(const std::filesystem::path& dataDir = {});

}  // namespace store
