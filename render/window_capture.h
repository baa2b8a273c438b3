#pragma once
// The game window's screen capture (engine::ScreenCapture): reads the back buffer, which holds the
// frame drawn last until the window swaps.

#include "platform/screen_capture.h"
#include "render/window.h"

namespace render {

class WindowCapture final : public engine::ScreenCapture {
  public:
    explicit WindowCapture(Window& window) : window_(window) {}
    bool ReadRgb(int& width, int& height, std::vector<std::uint8_t>& rgb) override;
    bool WritePng(const std::string& path) override;

  private:
    Window& window_;
};

}  // namespace render
