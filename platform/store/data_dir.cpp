/*
 * Decides which folder holds the stored data and creates it when asked. DataDir works the answer
 * out on each call, taking the folder chosen through SetDataDir first, then the environment, then
 * the working directory. EnsureDataDir and DataFile build on that answer.
 */
#include "platform/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/engine/static_state.h"

namespace store {

namespace {

engine::StaticValue<std::filesystem::path> chosen;

std::filesystem::path FromEnvironment(const char* name) {
    // An unset variable and an empty one both give an empty path, so DataDir moves on to the next
    // candidate.
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path DataDir() {
    if (!chosen.get().empty()) return chosen.get();
    if (auto dir = FromEnvironment("BISKOTA_DATA_DIR"); !dir.empty()) return dir;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto dir = FromEnvironment("XDG_DATA_HOME"); dir.is_absolute()) return dir / "biskota";
    if (auto home = FromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / "biskota";
    // No home at all (a stripped-down service environment): keep the data beside the process.
    return std::filesystem::current_path() / "biskota-data";
}

void SetDataDir(const std::filesystem::path& dir) {
    // Made absolute now, so a later change of working directory does not move the data; an empty
    // path withdraws the choice.
    chosen = dir.empty() ? dir : std::filesystem::absolute(dir);
}

bool EnsureDataDir(std::string* error) {
    const std::filesystem::path dir = std::filesystem::absolute(DataDir());
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        struct stat info {};
        if (stat(partial.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            if (error) *error = partial.string() + " is not a folder";
            return false;
        }
        // New folders are open to their owner alone. EEXIST is accepted because another process
        // may create the folder between the stat and this call.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create " + partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

std::filesystem::path DataFile(std::string_view name) {
    return DataDir() / name;
}

}  // namespace store
