#pragma once
// PNG files from pixels read off the screen.

#include <cstdint>
#include <string>
#include <vector>

namespace png {

// Writes 24-bit RGB pixels, rows from the lower-left corner upwards (as the screen is read), as a
// PNG file at `path`, replacing any file of that name. False when the pixels do not fill the size or
// the file cannot be written.
bool WriteRgbBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace png
