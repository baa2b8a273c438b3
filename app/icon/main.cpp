// biskota-icon: writes the program's icon as PNG files, one per size, for the desktop launcher.
//   biskota-icon OUTPUT_DIR SIZE...   →   OUTPUT_DIR/SIZExSIZE/apps/biskota.png
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "content/icon/app_icon.h"
#include "render/window.h"

// Returns 2 for a bad command line and 1 when a folder or picture can't be written. Sizes are
// handled one by one, so those before a bad one are already on disk when it stops.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: biskota-icon OUTPUT_DIR SIZE...\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        // from_chars stops at the first character that is not part of the number, so "64px" parses
        // as 64 but leaves `end` short of the argument's end and is refused.
        if (ec != std::errc{} || end != arg.data() + arg.size() || size < 8 || size > 1024) {
            std::cerr << "biskota-icon: a size is a whole number of pixels from 8 to 1024, not '" << arg
                      << "'\n";
            return 2;
        }
        const auto dir = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code err;
        std::filesystem::create_directories(dir, err);
        // A folder that already exists sets no error, so running again into the same place works.
        if (err ||
            !render::WritePng((dir / "biskota.png").string(), size, size, content::DrawAppIcon(size))) {
            std::cerr << "biskota-icon: cannot write " << (dir / "biskota.png").string() << "\n";
            return 1;
        }
    }
    return 0;
}
