#pragma once
// Screen capture: the app's window installs one as a world service
// (world.service<engine::ScreenCapture>()); headless runs have none. Call it at the end of a frame
// (a routine after WaitForEndOfFrame): the frame has been drawn, HUD included, and not yet shown.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // The whole screen as 24-bit RGB, rows from the lower-left corner upwards.
    virtual bool ReadRgb(int& width, int& height, std::vector<std::uint8_t>& rgb) = 0;
    // The whole screen as a PNG file at `path` (replacing any file of that name).
    virtual bool WritePng(const std::string& path) = 0;
};

}  // namespace engine
