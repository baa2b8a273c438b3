/*
 * Brings up the log, the save store and the settings store in that order, and always leaves both
 * stores installed. An unusable folder ends the work early with two in-memory stores, while a
 * single file that fails to open affects only its own store.
 */
#include "platform/store/player_stores.h"

#include <cstdio>

#include "platform/data_dir.h"
#include "platform/engine/log.h"
#include "platform/store/sqlite_store.h"

namespace store {

PlayerStores OpenPlayerStores(const std::filesystem::path& dataDir) {
    PlayerStores result;
    // Has to come before EnsureDataDir and the DataFile calls, which work on the folder chosen
    // here.
    if (!dataDir.empty()) SetDataDir(dataDir);
    std::string error;
    if (!EnsureDataDir(&error)) {
        auto line =
            fmt::format("data folder unusable ({}); progress is kept in memory for this run only", error);
        engine::log::Error("{}", line);
        std::fprintf(stderr, "biskota: %s\n", line.c_str());
        result.messages.push_back(std::move(line));
        save::Install(save::MakeMemoryStore());
        engine::InstallSettings(engine::MakeMemorySettings());
        // All three on-disk flags are still false here, and no log file has been opened.
        return result;
    }

    result.logOnDisk = engine::log::OpenFile(DataFile(kLogFile).string());
    if (!result.logOnDisk)
        result.messages.push_back("cannot open the log file " + DataFile(kLogFile).string());
    engine::log::Info("data folder {}", DataDir().string());

    auto saves = save::OpenSqliteStore(DataFile(kSaveFile), &result.messages);
    // Read before the move below, which leaves `saves` null even when opening succeeded.
    result.saveOnDisk = saves != nullptr;
    save::Install(saves ? std::move(saves) : save::MakeMemoryStore());

    auto settings = engine::OpenSqliteSettings(DataFile(kSettingsFile), &result.messages);
    result.settingsOnDisk = settings != nullptr;
    engine::InstallSettings(settings ? std::move(settings) : engine::MakeMemorySettings());
    return result;
}

}  // namespace store
