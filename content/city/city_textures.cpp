/*
 * Paints the city's textures pixel by pixel from arithmetic, with no image files. Each texture
 * function gives Paint() a colour function of x and y, which Paint() calls once per pixel and
 * stores as 8-bit RGBA. Variation comes from Noise(), which has no state, so a texture comes out
 * the same on every run. Results are kept in function-local statics, by style and variant where
 * these apply, except that SignTexture() paints a new one per call.
 */
#include "content/city/city_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content::city {

namespace {

using engine::Color;

// A small integer hash, so that noise depends on the pixel only.
float Noise(int x, int y, int salt) {
    // The products rely on unsigned arithmetic, which wraps without undefined behaviour. A
    // different salt gives a different pattern, and dividing the coordinates first makes blocks:
    // with x / 4, pixels 0 to 3 share one value. The result is from 0 to 1, both included.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

std::shared_ptr<engine::Texture> Paint(const char* name, int w, int h,
                                       const std::function<Color(int, int)>& f) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sums can pass 1: a wall of 0.97 plus 0.04 of grain is 1.01, which would round to 258
            // and wrap to 2 in a byte, a near-black channel. Clamped, it stores 255.
            const Color c = glm::clamp(f(x, y), Color(0), Color(1));
            std::uint8_t* p = &t->rgba[static_cast<std::size_t>((y * w + x) * 4)];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    t->version = 1;
    return t;
}

Color Grey(float v) {
    return {v, v, v, 1};
}

}  // namespace

std::shared_ptr<engine::Texture> AsphaltTexture() {
    static const auto t = Paint("asphalt", 64, 64, [](int x, int y) {
        return Grey(0.22f + 0.08f * Noise(x, y, 1) + (Noise(x / 4, y / 4, 2) > 0.93f ? 0.05f : 0.0f));
    });
    return t;
}

std::shared_ptr<engine::Texture> PavementTexture() {
    // 2 m square of 8 tiles by 8: paving blocks with dark joints.
    static const auto t = Paint("pavement", 64, 64, [](int x, int y) {
        // The joint is on the first row and column of each block alone, so repeating the texture
        // puts one joint, not two, at the seam.
        if (x % 8 == 0 || y % 8 == 0) return Grey(0.45f);
        const float shade = 0.62f + 0.08f * Noise(x / 8, y / 8, 3) + 0.03f * Noise(x, y, 4);
        return Color{shade, shade * 0.97f, shade * 0.92f, 1};
    });
    return t;
}

std::shared_ptr<engine::Texture> KerbTexture() {
    static const auto t = Paint("kerb", 32, 8, [](int x, int) { return x < 16 ? Grey(0.92f) : Grey(0.08f); });
    return t;
}

std::shared_ptr<engine::Texture> GrassTexture() {
    static const auto t = Paint("grass", 64, 64, [](int x, int y) {
        const float n = Noise(x, y, 5), m = Noise(x / 8, y / 8, 6);
        return Color{0.22f + 0.1f * m, 0.42f + 0.15f * n, 0.16f + 0.05f * n, 1};
    });
    return t;
}

std::shared_ptr<engine::Texture> GravelTexture() {
    static const auto t = Paint("gravel", 64, 64, [](int x, int y) {
        const float n = Noise(x, y, 7);
        return Color{0.45f + 0.2f * n, 0.42f + 0.18f * n, 0.38f + 0.15f * n, 1};
    });
    return t;
}

std::shared_ptr<engine::Texture> FacadeTexture(map::Style style, int variant) {
    static std::shared_ptr<engine::Texture> cache[5][4];
    // Masking keeps the variant within 0 to 3, so 5 shares the entry of 1. `style` is used as an
    // index unchecked and must be 0 to 4.
    auto& slot = cache[static_cast<int>(style)][variant & 3];
    if (slot) return slot;
    // Wall colours of each style's variants: painted render, glass, whitewash, concrete, white.
    static const Color walls[5][4] = {
        {{0.93f, 0.86f, 0.62f, 1}, {0.78f, 0.9f, 0.8f, 1}, {0.95f, 0.75f, 0.6f, 1}, {0.85f, 0.85f, 0.9f, 1}},
        {{0.55f, 0.62f, 0.7f, 1}, {0.7f, 0.72f, 0.74f, 1}, {0.45f, 0.55f, 0.62f, 1}, {0.8f, 0.78f, 0.72f, 1}},
        {{0.96f, 0.95f, 0.9f, 1}, {0.9f, 0.85f, 0.7f, 1}, {0.8f, 0.88f, 0.95f, 1}, {0.95f, 0.85f, 0.85f, 1}},
        {{0.72f, 0.7f, 0.66f, 1}, {0.8f, 0.74f, 0.6f, 1}, {0.68f, 0.72f, 0.7f, 1}, {0.76f, 0.7f, 0.7f, 1}},
        {{0.97f, 0.97f, 0.95f, 1},
         {0.95f, 0.94f, 0.88f, 1},
         {0.96f, 0.96f, 0.96f, 1},
         {0.92f, 0.95f, 0.92f, 1}},
    };
    const Color wall = walls[static_cast<int>(style)][variant & 3];
    const Color glass{0.25f, 0.35f, 0.45f, 1};
    const Color frame{0.3f, 0.3f, 0.32f, 1};
    // 64 x 52 pixels: one 4 m bay by one 3.2 m floor (16 pixels per metre).
    static const char* names[5] = {"facade-shophouse", "facade-office", "facade-house", "facade-market",
                                   "facade-mosque"};
    slot = Paint(names[static_cast<int>(style)], 64, 52, [=](int x, int y) {
        const float grain = 0.04f * Noise(x, y, 8 + variant);
        Color c = wall + Color(grain, grain, grain, 0);
        switch (style) {
            case map::Style::Office:  // a curtain wall: glass panes in a thin grid
                // Two panes of 32 pixels per bay, the first 2 of each being frame (0.125 m), and a
                // 4-pixel band (0.25 m) per floor.
                if (x % 32 < 2 || y < 4) return frame;
                // x / 32 is constant over a pane, so each pane has a single tint. Adding 0 to
                // alpha keeps it at 1.
                return glass + Color(0.1f * Noise(x / 32, 0, 9), 0.1f * Noise(x / 32, 1, 9), 0.12f, 0);
            case map::Style::Shophouse:  // a wide window over a balcony rail
            case map::Style::Market:     // open stalls: a dark opening under an awning line
                if (y >= 10 && y < 40 && x >= 6 && x < 58)
                    return style == map::Style::Market ? Grey(0.18f) : glass;
                // With no test on x, the rail reaches both edges of the texture and runs unbroken
                // across neighbouring bays.
                if (y >= 40 && y < 44) return Grey(0.5f);
                return c;
            case map::Style::House:  // two small windows with frames
            case map::Style::Mosque:
                // Each window is 16 pixels (1 m) wide. The 8 pixels at either edge join the next
                // bay's 8 to make 16, the same gap as between the two windows here, so the spacing
                // stays even along a wall.
                if (y >= 14 && y < 36 && ((x >= 8 && x < 24) || (x >= 40 && x < 56))) {
                    const bool edge = y < 16 || y >= 34 || x == 8 || x == 23 || x == 40 || x == 55;
                    return edge ? (style == map::Style::Mosque ? Color{0.2f, 0.5f, 0.3f, 1} : frame) : glass;
                }
                return c;
        }
        return c;
    });
    return slot;
}

std::shared_ptr<engine::Texture> RoofTexture(map::Style style) {
    static std::shared_ptr<engine::Texture> cache[5];
    auto& slot = cache[static_cast<int>(style)];
    if (slot) return slot;
    const bool tiles = style == map::Style::House || style == map::Style::Shophouse;
    const bool dome = style == map::Style::Mosque;
    slot = Paint(tiles  ? "roof-tiles"
                 : dome ? "roof-dome"
                        : "roof-flat",
                 32, 32, [=](int x, int y) {
                     if (dome) return Color{0.15f, 0.55f + 0.05f * Noise(x, y, 10), 0.35f, 1};
                     if (tiles)
                         return (y % 8 < 1) ? Color{0.45f, 0.2f, 0.12f, 1} : Color{0.72f, 0.33f, 0.2f, 1};
                     return Grey(0.5f + 0.1f * Noise(x, y, 11));
                 });
    return slot;
}

std::shared_ptr<engine::Texture> SignTexture(engine::Color board) {
    return Paint("sign", 64, 32, [=](int x, int y) {
        if (x < 2 || x >= 62 || y < 2 || y >= 30) return Grey(0.95f);
        // Two bars, each 2 rows high, stand in for writing. Noise() splits them into cells up to 3
        // pixels wide, of which about a quarter fall back to the board colour and leave gaps.
        if (x >= 8 && x < 56 && (y == 10 || y == 11 || y == 20 || y == 21) && Noise(x / 3, y, 12) > 0.25f)
            return Grey(0.95f);
        return board;
    });
}

}  // namespace content::city
