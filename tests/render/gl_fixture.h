#pragma once
// A hidden window on SDL's offscreen driver (EGL, no display) with Mesa's software renderer, the
// scene and HUD renderers, and helpers to look at what was drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/hud_renderer.h"
#include "render/scene_renderer.h"
#include "render/window.h"
#include "testkit/testkit.h"

namespace rendertest {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Mean absolute difference of the colour channels, 0..255.
    double DifferenceTo(const Image& o) const;
    // Standard deviation of the luminance: near 0 for a blank picture.
    double Contrast() const;
    // Mean luminance of a rectangle (pixels from the top left).
    double Brightness(int x, int y, int w, int h) const;
    void Save(const std::string& name) const;  // into $BISKOTA_SHOT_DIR, when set
};

class GlTest : public testkit::WorldTest {
  protected:
    static constexpr int kWidth = 640, kHeight = 360;
    // Ask for OpenGL ES 3.0 (the phone's dialect) instead of desktop OpenGL 3.3.
    virtual bool PreferEs() const { return false; }
    void SetUp() override;
    void TearDown() override;
    // Draws the world (and the HUD when asked) and reads the picture back.
    Image Draw(bool hud = true);
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<render::SceneRenderer> scene_;
    std::unique_ptr<render::HudRenderer> hud_;
};

}  // namespace rendertest
