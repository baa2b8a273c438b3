#include "platform/install_dirs.h"

#include <cstdlib>
#include <system_error>

namespace install {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

std::filesystem::path SharedDataDir() {
    if (const char* dir = std::getenv("BISKOTA_SHARE_DIR"); dir && *dir) return dir;
    const auto exe = ExecutableDir();
    if (exe.empty()) return std::filesystem::path(kSharedDataSubdir);
    // Both games/ (installed) and app/ (build tree) sit one level below the prefix.
    return (exe.parent_path() / kSharedDataSubdir).lexically_normal();
}

}  // namespace install
