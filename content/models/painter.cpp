/*
 * Paints into a float RGBA buffer and converts it to an 8-bit engine texture at the end. Most
 * shapes describe themselves by a signed distance and hand it to Shade, which turns distance into
 * edge coverage and lays the colour down through Blend. Gradients call Blend directly, Text builds
 * its letters from FillRect, and Noise rescales colours already in the buffer, so it has to follow
 * the painting it should roughen. Alpha is straight, not premultiplied, and nothing is rounded to
 * bytes until ToTexture.
 */
#include "content/models/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace models {

namespace {

struct Glyph {
    char c;
    std::uint8_t rows[7];  // five bits per row, high bit on the left
};

// 5x7 block capitals for sign and livery lettering.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}}, {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
};

// Small letters are looked up as capitals. A character with no glyph gives null, which Text treats
// as a blank.
const Glyph* FindGlyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Has no slope at either end, so neighbouring noise cells join without a crease; 0.25 becomes
// 0.0625 * 2.5 = 0.156.
float SmoothStep01(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

Color Rgb(int r, int g, int b, int a) {
    return Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                 static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, still below 1;
    // keeping more bits could round up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

Painter::Painter(int width, int height, Color fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width * height) * 4) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = fill.x;
        px_[i + 1] = fill.y;
        px_[i + 2] = fill.z;
        px_[i + 3] = fill.w;
    }
}

void Painter::Set(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = &px_[static_cast<std::size_t>(y * w_ + x) * 4];
    p[0] = c.x, p[1] = c.y, p[2] = c.z, p[3] = c.w;
}

void Painter::Clear(int x, int y, int w, int h) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) Set(px, py, Color(0, 0, 0, 0));
}

// Points outside read the nearest edge pixel, whereas Set and Blend ignore them.
Color Painter::Get(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    const float* p = &px_[static_cast<std::size_t>(y * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Divides by the resulting alpha to keep the stored colour straight. Half-opaque white over opaque
// black gives 0.5 grey at alpha 1; over a clear pixel it stays pure white at alpha 0.5, with no
// black bleeding in.
void Painter::Blend(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.w <= 0) return;
    float* p = &px_[static_cast<std::size_t>(y * w_ + x) * 4];
    const float a = c.w, ia = 1 - a;
    const float outA = a + p[3] * ia;
    if (outA <= 0) return;
    // The colours need the old p[3], so the alpha is written after them.
    for (int k = 0; k < 3; ++k) p[k] = (c[k] * a + p[k] * p[3] * ia) / outA;
    p[3] = outA;
}

// Measures at each pixel centre in the box, both ends included, and turns the distance into a ramp
// one pixel wide: d = -0.5 or less covers fully, 0 covers half, 0.5 or more not at all. Callers
// pass a box padded beyond the shape, or the soft edge would be cut off. The template is defined
// here, so only code in this file can instantiate it.
void Painter::Shade(int x0, int y0, int x1, int y1, const Color& c, const auto& distance) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_ - 1), y1 = std::min(y1, h_ - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) Blend(x, y, Color(c.x, c.y, c.z, c.w * cover));
        }
}

void Painter::FillRect(float x, float y, float w, float h, const Color& c) {
    Shade(static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 1,
          static_cast<int>(y + h) + 1, c, [&](float px, float py) {
              // The greater axis distance decides. Whole coordinates give sharp edges: for x = 10
              // the centre 9.5 is 0.5 outside and 10.5 is 0.5 inside. At x = 10.5 pixel 10 gets
              // half cover.
              const float dx = std::max(x - px, px - (x + w));
              const float dy = std::max(y - py, py - (y + h));
              return std::max(dx, dy);
          });
}

void Painter::FillRoundRect(float x, float y, float w, float h, float r, const Color& c) {
    // A larger radius would put the lower bound of the clamps below above the upper one, which
    // std::clamp does not allow.
    r = std::min({r, w * 0.5f, h * 0.5f});
    Shade(static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 1,
          static_cast<int>(y + h) + 1, c, [&](float px, float py) {
              // The nearest point of the rectangle inset by r; the distance to it less r gives
              // straight sides and round corners in one formula.
              const float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
              return std::hypot(px - cx, py - cy) - r;
          });
}

void Painter::StrokeRoundRect(float x, float y, float w, float h, float r, float lw, const Color& c) {
    r = std::min({r, w * 0.5f, h * 0.5f});
    Shade(static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 1,
          static_cast<int>(y + h) + 1, c, [&](float px, float py) {
              const float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
              const float d = std::hypot(px - cx, py - cy) - r;
              // Inside points far from the edge still have d = -r at most; measure to the border band.
              float inner = d;
              if (px > x + r && px < x + w - r && py > y + r && py < y + h - r)
                  inner = -std::min({px - x, x + w - px, py - y, y + h - py});
              // Recentres the distance on the middle of a band lying wholly inside the outline.
              // For lw = 4, an inner of -2 gives -2 (filled), 0 gives 0 (half) and -6 gives 2
              // (empty).
              return std::fabs(inner + lw * 0.5f) - lw * 0.5f;
          });
}

void Painter::VerticalGradient(float x, float y, float w, float h, const Color& top, const Color& bottom) {
    for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py) {
        // Dividing by h - 1 lets the last row reach the bottom colour: with y = 0 and h = 5 the
        // rows take t = 0, 0.25, 0.5, 0.75 and 1. The floor of 1 covers a single row.
        const float t = std::clamp((static_cast<float>(py) - y) / std::max(h - 1, 1.0f), 0.0f, 1.0f);
        const Color c = top + (bottom - top) * t;
        for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) Blend(px, py, c);
    }
}

void Painter::HorizontalGradient(float x, float y, float w, float h, const Color& left, const Color& right) {
    for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
        const float t = std::clamp((static_cast<float>(px) - x) / std::max(w - 1, 1.0f), 0.0f, 1.0f);
        const Color c = left + (right - left) * t;
        for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py) Blend(px, py, c);
    }
}

void Painter::Disc(float cx, float cy, float r, const Color& c) {
    Shade(static_cast<int>(cx - r) - 1, static_cast<int>(cy - r) - 1, static_cast<int>(cx + r) + 1,
          static_cast<int>(cy + r) + 1, c,
          [&](float px, float py) { return std::hypot(px - cx, py - cy) - r; });
}

void Painter::Ring(float cx, float cy, float r, float lw, const Color& c) {
    Shade(static_cast<int>(cx - r - lw) - 1, static_cast<int>(cy - r - lw) - 1,
          static_cast<int>(cx + r + lw) + 1, static_cast<int>(cy + r + lw) + 1, c,
          [&](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) - lw * 0.5f; });
}

void Painter::Arc(float cx, float cy, float r, float lw, float a0, float a1, const Color& c) {
    const float pi = std::numbers::pi_v<float>;
    Shade(static_cast<int>(cx - r - lw) - 1, static_cast<int>(cy - r - lw) - 1,
          static_cast<int>(cx + r + lw) + 1, static_cast<int>(cy + r + lw) + 1, c, [&](float px, float py) {
              // This argument order puts 0 at the top and runs clockwise. atan2 stops at 180, so
              // angles below a0 gain a turn: for an arc from 200 to 340 the point due left comes
              // out as -90 and is tested as 270. Outside the arc a huge distance gives no cover,
              // so the ends are cut hard.
              float a = std::atan2(px - cx, -(py - cy)) * 180.0f / pi;
              if (a < a0) a += 360;
              if (a > a1) return 1e9f;
              return std::fabs(std::hypot(px - cx, py - cy) - r) - lw * 0.5f;
          });
}

void Painter::Line(Vec2 a, Vec2 b, float lw, const Color& c) {
    const Vec2 mn = glm::min(a, b) - lw, mx = glm::max(a, b) + lw;
    const Vec2 ab = b - a;
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    Shade(static_cast<int>(mn.x), static_cast<int>(mn.y), static_cast<int>(mx.x) + 1,
          static_cast<int>(mx.y) + 1, c, [&](float px, float py) {
              const Vec2 p{px, py};
              // The nearest point on the segment; clamping t to its ends gives round caps. The
              // floor on len2 turns a line with equal ends into a dot of diameter lw.
              const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
              return glm::length(p - (a + ab * t)) - lw * 0.5f;
          });
}

void Painter::Triangle(Vec2 a, Vec2 b, Vec2 c, const Color& col) {
    const Vec2 mn = glm::min(glm::min(a, b), c), mx = glm::max(glm::max(a, b), c);
    auto edge = [](Vec2 p, Vec2 e0, Vec2 e1) {
        const Vec2 d = e1 - e0;
        const float l = std::max(glm::length(d), 1e-6f);
        return ((p.x - e0.x) * d.y - (p.y - e0.y) * d.x) / l;
    };
    // The sign of the area turns the edge distances so that inside is negative for either winding.
    const float orient = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    Shade(static_cast<int>(mn.x) - 1, static_cast<int>(mn.y) - 1, static_cast<int>(mx.x) + 1,
          static_cast<int>(mx.y) + 1, col, [&](float px, float py) {
              const Vec2 p{px, py};
              return std::max({orient * edge(p, a, b), orient * edge(p, b, c), orient * edge(p, c, a)});
          });
}

// Blends hashed values at the corners of a grid counted from the image's origin, not the
// rectangle's, so patches with the same seed and cell continue each other. x and y must not be
// negative and cell must be positive, since only the far sides are clipped.
void Painter::Noise(float amount, float cell, std::uint32_t seed, int x, int y, int w, int h) {
    if (w < 0) w = w_ - x;
    if (h < 0) h = h_ - y;
    for (int py = y; py < y + h && py < h_; ++py)
        for (int px = x; px < x + w && px < w_; ++px) {
            const float fx = static_cast<float>(px) / cell, fy = static_cast<float>(py) / cell;
            const auto ix = static_cast<std::uint32_t>(fx), iy = static_cast<std::uint32_t>(fy);
            const float tx = SmoothStep01(fx - std::floor(fx)), ty = SmoothStep01(fy - std::floor(fy));
            const float n00 = Hash01(ix, iy, seed), n10 = Hash01(ix + 1, iy, seed);
            const float n01 = Hash01(ix, iy + 1, seed), n11 = Hash01(ix + 1, iy + 1, seed);
            const float n =
                (n00 + (n10 - n00) * tx) + ((n01 + (n11 - n01) * tx) - (n00 + (n10 - n00) * tx)) * ty;
            // Centres the factor on 1: n = 0.75 with amount 0.2 gives 1.1. Alpha is left as it is.
            const float f = 1 + (n * 2 - 1) * amount;
            float* p = &px_[static_cast<std::size_t>(py * w_ + px) * 4];
            for (int k = 0; k < 3; ++k) p[k] = std::clamp(p[k] * f, 0.0f, 1.0f);
        }
}

// Each character takes six dots, five and a gap, less the last gap: two characters at scale 2 are
// (12 - 1) * 2 = 22 pixels wide.
float Painter::TextWidth(std::string_view text, float scale) {
    return text.empty() ? 0 : (static_cast<float>(text.size()) * 6 - 1) * scale;
}

float Painter::Text(float x, float y, std::string_view text, float scale, const Color& c) {
    float cx = x;
    for (char ch : text) {
        if (const Glyph* g = FindGlyph(ch))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (0x10 >> col))
                        FillRect(cx + static_cast<float>(col) * scale, y + static_cast<float>(row) * scale,
                                 scale, scale, c);
        // Advances for unknown characters too, so a space leaves a gap.
        cx += 6 * scale;
    }
    return cx - x - scale;
}

std::shared_ptr<engine::Texture> Painter::ToTexture(const std::string& name, bool repeat, bool filter) const {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    t->width = w_;
    t->height = h_;
    t->repeat = repeat;
    t->filter = filter;
    t->rgba.resize(px_.size());
    // Clamped first, because a value outside 0 to 255 would not survive the cast to a byte; 0.5
    // becomes 128.
    for (std::size_t i = 0; i < px_.size(); ++i)
        t->rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
    t->version = 1;
    return t;
}

}  // namespace models
