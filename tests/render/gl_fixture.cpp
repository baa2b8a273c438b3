/*
 * Reduces pictures read back from the window to single numbers that tests compare, and builds and
 * frees the window and renderers behind them. SetUp adds these to the base fixture's world, Draw
 * renders that world and returns the pixels as an Image, and TearDown frees everything in reverse,
 * because GL objects need the window's context while they are released.
 */
#include "tests/render/gl_fixture.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace rendertest {

double Image::DifferenceTo(const Image& o) const {
    // Pictures that cannot be compared count as wholly different: 255 is the largest mean
    // possible.
    if (o.rgba.size() != rgba.size() || rgba.empty()) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(rgba[i + c]) - int(o.rgba[i + c]));
    return sum / (static_cast<double>(rgba.size()) / 4 * 3);
}

double Image::Contrast() const {
    double sum = 0, sq = 0;
    const double n = static_cast<double>(rgba.size() / 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const double l = 0.3 * rgba[i] + 0.59 * rgba[i + 1] + 0.11 * rgba[i + 2];
        sum += l;
        sq += l * l;
    }
    const double mean = sum / n;
    // Rounding can leave the variance of a flat picture just below zero, which would make the root
    // NaN.
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

double Image::Brightness(int x0, int y0, int w, int h) const {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // There is no clipping: the rectangle must lie inside the picture.
            const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        }
    return sum / (w * h);
}

void Image::Save(const std::string& name) const {
    const char* dir = std::getenv("BISKOTA_SHOT_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    render::WritePng((std::filesystem::path(dir) / (name + ".png")).string(), width, height, rgba);
}

void GlTest::SetUp() {
    testkit::WorldTest::SetUp();
    static testkit::TempDir runtime;
    // The final 0 keeps a value already set in the environment, so a caller can choose another
    // driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 0);
    render::WindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.hidden = true;
    wo.preferEs = PreferEs();
    std::string error;
    window_ = render::Window::Open(wo, &error);
    ASSERT_TRUE(window_) << error;
    scene_ = std::make_unique<render::SceneRenderer>(window_->dialect());
    ASSERT_TRUE(scene_->Init(&error)) << error;
    hud_ = std::make_unique<render::HudRenderer>(window_->dialect());
    ASSERT_TRUE(hud_->Init(&error)) << error;
    world().screenWidth = kWidth;
    world().screenHeight = kHeight;
}

void GlTest::TearDown() {
    world_.reset();  // the scene's objects go before the GL objects
    hud_.reset();
    scene_.reset();
    window_.reset();
    SDL_Quit();
    testkit::WorldTest::TearDown();
}

Image GlTest::Draw(bool hud) {
    scene_->Render(world(), window_->width(), window_->height());
    if (hud) hud_->Render(world(), window_->width(), window_->height());
    // Read before Swap, since the back buffer's contents are undefined afterwards.
    Image img{window_->width(), window_->height(), window_->ReadPixels()};
    window_->Swap();
    return img;
}

}  // namespace rendertest
