#pragma once
// Where the programs find what ships beside them. The layout is the same in the build tree and in an
// installed tree: <prefix>/games/biskota and <prefix>/share/games/biskota/maps; the build tree mirrors
// it (build/app/biskota, build/share/games/biskota/maps), so nothing depends on a source path.

#include <filesystem>
#include <string_view>

namespace install {

// The data folder below the prefix, as installed.
inline constexpr std::string_view kSharedDataSubdir = "share/games/biskota";

// The folder of the running program (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path ExecutableDir();

// The shipped data: $BISKOTA_SHARE_DIR when set, else <the program's folder>/../share/games/biskota.
std::filesystem::path SharedDataDir();

}  // namespace install
