// PNG encoding with stb_image_write, its functions kept private to this file (the renderer has its
// own copy).

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/png.h"

namespace png {

bool WriteRgbBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    if (width <= 0 || height <= 0) return false;
    const auto stride = static_cast<std::size_t>(width) * 3;
    if (rgb.size() < stride * static_cast<std::size_t>(height)) return false;
    // PNG rows run from the top: start at the last row and step backwards.
    const std::uint8_t* top = rgb.data() + stride * static_cast<std::size_t>(height - 1);
    return stbi_write_png(path.c_str(), width, height, 3, top, -static_cast<int>(stride)) != 0;
}

}  // namespace png
