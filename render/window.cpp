/*
 * Opens an SDL window with an OpenGL context and reads the drawn image back. Open works in a fixed
 * order: video subsystem, window, context, swap interval, then GL entry points, each step relying
 * on the one before. The remaining methods act on the window it made, with sizes in drawable
 * pixels.
 */
#include "render/window.h"

#include <SDL.h>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "render/gl.h"

namespace render {

namespace {

void* LoadProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

bool MakeContext(SDL_Window* w, bool es, void** ctx) {
    // Clears what an earlier attempt set, so the second try in Open starts from SDL's defaults.
    // The request is for ES 3.0 or core 3.3.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    *ctx = SDL_GL_CreateContext(w);
    return *ctx != nullptr;
}

}  // namespace

namespace {

// The software rasterizer allocates its vertex buffers per draw call, megabytes a frame. Kept in the
// process once freed (not handed back to the system and faulted in again), they cost the main
// thread about a third less per frame.
void KeepFreedMemory() {
#if defined(__GLIBC__)
    // The static's initialiser runs once per process, however many windows are opened.
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)done;
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& opts, std::string* error) {
    KeepFreedMemory();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("video: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys win, and its destructor releases whatever was already
    // created.
    std::unique_ptr<Window> win(new Window);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (opts.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Attributes must be set before the window exists for some drivers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        opts.preferEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    win->window_ = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    opts.width, opts.height, flags);
    if (!win->window_) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    bool es = opts.preferEs;
    // Tries the preferred profile first, then the other one. If both fail, the error text comes
    // from the second attempt; if one works, dialect_ records which.
    if (!MakeContext(win->window_, es, &win->context_)) {
        es = !es;
        if (!MakeContext(win->window_, es, &win->context_)) {
            if (error) *error = std::string("OpenGL context: ") + SDL_GetError();
            return nullptr;
        }
    }
    win->dialect_ = es ? Dialect::Es300 : Dialect::Core33;
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent. vsync_
    // becomes true only if it was asked for and the driver accepted it; otherwise the interval is
    // set to 0 explicitly, as the driver's default may differ.
    win->vsync_ = opts.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!win->vsync_) SDL_GL_SetSwapInterval(0);
    const char* missing = nullptr;
    // Entry points are looked up only now because some platforms resolve them for the current
    // context.
    if (!gl::Load(&LoadProc, &missing)) {
        if (error) *error = std::string("OpenGL entry point missing: ") + (missing ? missing : "?");
        return nullptr;
    }
    return win;
}

// The context goes before the window it was created for. The video subsystem stays initialised, so
// a later Open skips that step.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

int Window::width() const {
    int w = 0, h = 0;
    // Pixels, not window units: with high DPI allowed, a 1280-wide window on a display scaled by 2
    // can report 2560.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool on) {
    // The desktop variant keeps the display's resolution and resizes the window to it, so width()
    // and height() can change afterwards.
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Needs this window's context to be current, and should run before Swap, after which the back
// buffer's contents are undefined. It leaves framebuffer 0 bound and the pack alignment at 1.
std::vector<std::uint8_t> Window::ReadPixels() const {
    const int w = width(), h = height();
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w * h) * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> out(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // OpenGL delivers the bottom row first, so rows are copied in reverse: with h = 4, output row
    // 0 comes from row 3.
    for (int y = 0; y < h; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(h - 1 - y) * row], row,
                    &out[static_cast<std::size_t>(y) * row]);
    // Blending can leave any alpha in the framebuffer, so the image is made opaque.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace render
