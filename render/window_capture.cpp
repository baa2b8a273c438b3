/*
 * Turns the window's back buffer into RGB bytes with the bottom row first, or into a PNG file from
 * the RGBA rows as they come.
 */
#include "render/window_capture.h"

namespace render {

bool WindowCapture::ReadRgb(int& width, int& height, std::vector<std::uint8_t>& rgb) {
    width = window_.width();
    height = window_.height();
    const std::vector<std::uint8_t> rgba = window_.ReadPixels();  // rows from the top
    // Width and height are already written when this fails; rgb is left as it was.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height) * 4) return false;
    rgb.resize(static_cast<std::size_t>(width * height) * 3);
    for (int y = 0; y < height; ++y) {
        // Bottom row first: at height 720, output row 0 is source row 719.
        const std::uint8_t* src = &rgba[static_cast<std::size_t>((height - 1 - y) * width) * 4];
        std::uint8_t* dst = &rgb[static_cast<std::size_t>(y * width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

bool WindowCapture::WritePng(const std::string& path) {
    return render::WritePng(path, window_.width(), window_.height(), window_.ReadPixels());
}

}  // namespace render
