#pragma once
// The game window with its OpenGL context (desktop GL 3.3 core, falling back to OpenGL ES 3.0).
// Works under a real X server, under Xvfb and with SDL's offscreen video driver (EGL, no display).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/shader.h"

struct SDL_Window;

namespace render {

struct WindowOptions {
    std::string title = "biskota";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = false;
    bool hidden = false;
    bool preferEs = false;  // ask for OpenGL ES 3.0 first
};

class Window {
  public:
    // Null (with a reason in `error`) when no window or context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& opts, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels.
    int width() const;
    int height() const;
    Dialect dialect() const { return dialect_; }
    SDL_Window* sdl() const { return window_; }
    std::uint32_t id() const;
    void Swap();
    // Whether the driver accepted waiting for the display's refresh on swap.
    bool vsync() const { return vsync_; }
    void SetFullscreen(bool on);

    // The back buffer as RGBA rows from the top (read it before Swap()).
    std::vector<std::uint8_t> ReadPixels() const;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Dialect dialect_ = Dialect::Core33;
    bool vsync_ = false;
};

// Writes RGBA rows (from the top) as a PNG file; false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace render
