#pragma once
// A small software painter for procedural textures and sprites: rectangles, discs, rings, lines,
// gradients, value noise and a 5x7 block font for signs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/render_data.h"

namespace models {

using engine::Color;
using engine::Vec2;

class Painter {
  public:
    Painter(int width, int height, Color fill = Color(0, 0, 0, 0));

    int width() const { return w_; }
    int height() const { return h_; }

    void Set(int x, int y, const Color& c);    // overwrite
    void Clear(int x, int y, int w, int h);    // overwrite with fully transparent pixels
    void Blend(int x, int y, const Color& c);  // alpha-over
    Color Get(int x, int y) const;

    // Coordinates in pixels, origin top-left. Shapes are anti-aliased at their edges.
    void FillRect(float x, float y, float w, float h, const Color& c);
    void FillRoundRect(float x, float y, float w, float h, float radius, const Color& c);
    void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, const Color& c);
    void VerticalGradient(float x, float y, float w, float h, const Color& top, const Color& bottom);
    void HorizontalGradient(float x, float y, float w, float h, const Color& left, const Color& right);
    void Disc(float cx, float cy, float r, const Color& c);
    void Ring(float cx, float cy, float r, float width, const Color& c);
    // An arc of a ring from angle a0 to a1 (degrees, 0 = up, clockwise).
    void Arc(float cx, float cy, float r, float width, float a0, float a1, const Color& c);
    void Line(Vec2 a, Vec2 b, float width, const Color& c);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, const Color& col);
    // Multiplies each pixel's colour by 1 +- amount of smooth value noise of the given cell size.
    void Noise(float amount, float cell, std::uint32_t seed, int x = 0, int y = 0, int w = -1, int h = -1);
    // Block capitals, digits and a few signs; `scale` pixels per font dot. Returns the drawn width.
    float Text(float x, float y, std::string_view text, float scale, const Color& c);
    static float TextWidth(std::string_view text, float scale);

    std::shared_ptr<engine::Texture> ToTexture(const std::string& name, bool repeat = true,
                                               bool filter = true) const;

  private:
    // Coverage of a pixel by a shape given by its signed distance (negative inside).
    void Shade(int x0, int y0, int x1, int y1, const Color& c, const auto& distance);

    int w_, h_;
    std::vector<float> px_;  // rgba floats, rows from the top
};

// Deterministic hash noise in [0, 1).
float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

Color Rgb(int r, int g, int b, int a = 255);

}  // namespace models
