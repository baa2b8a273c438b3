#include "content/icon/app_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content {

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Over(Rgba top, Rgba under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Signed distance to a rounded box centred at (cx, cy) with half extents (hx, hy) and corner radius r;
// coordinates are in units of the icon's side (0..1, y down).
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// The colour of one point of the picture.
Rgba Shade(float x, float y) {
    Rgba c{0, 0, 0, 0};
    if (RoundedBox(x, y, 0.5f, 0.5f, 0.48f, 0.48f, 0.16f) > 0) return c;
    // Sky, lighter towards the horizon; the road below it.
    const float t = std::clamp(y / 0.72f, 0.0f, 1.0f);
    c = {0.20f + 0.45f * t, 0.52f + 0.33f * t, 0.86f + 0.10f * t, 1};
    if (y > 0.74f) c = {0.24f, 0.25f, 0.27f, 1};
    if (y > 0.74f && y < 0.765f) c = {0.93f, 0.93f, 0.88f, 1};
    // Body: a long yellow box with a red stripe along it.
    if (RoundedBox(x, y, 0.5f, 0.52f, 0.40f, 0.18f, 0.05f) < 0) {
        c = {0.98f, 0.76f, 0.12f, 1};
        if (y > 0.59f && y < 0.63f) c = {0.85f, 0.18f, 0.14f, 1};
    }
    // Windows: the windscreen on the right, the passenger windows and the door behind it.
    for (int i = 0; i < 4; ++i) {
        const float cx = 0.20f + 0.135f * static_cast<float>(i);
        if (RoundedBox(x, y, cx, 0.45f, 0.055f, 0.075f, 0.015f) < 0) c = {0.12f, 0.20f, 0.30f, 1};
    }
    if (RoundedBox(x, y, 0.79f, 0.47f, 0.08f, 0.095f, 0.02f) < 0) c = {0.16f, 0.26f, 0.38f, 1};
    if (RoundedBox(x, y, 0.735f, 0.41f, 0.02f, 0.02f, 0.01f) < 0) c = Over({1, 1, 1, 0.35f}, c);
    // Head lamp.
    if (Circle(x, y, 0.875f, 0.61f, 0.022f) < 0) c = {1.0f, 0.97f, 0.80f, 1};
    // Wheels with grey hubs.
    for (float wx : {0.27f, 0.72f}) {
        if (Circle(x, y, wx, 0.71f, 0.085f) < 0) c = {0.08f, 0.08f, 0.09f, 1};
        if (Circle(x, y, wx, 0.71f, 0.035f) < 0) c = {0.72f, 0.73f, 0.76f, 1};
    }
    return c;
}

}  // namespace

std::vector<std::uint8_t> DrawAppIcon(int size) {
    size = std::max(size, 8);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    constexpr int kSamples = 4;  // per axis: smooth edges at every size
    const float inv = 1.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            std::array<float, 4> sum{};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) * inv;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples) * inv;
                    const Rgba c = Shade(x, y);
                    sum[0] += c.r * c.a;
                    sum[1] += c.g * c.a;
                    sum[2] += c.b * c.a;
                    sum[3] += c.a;
                }
            }
            std::uint8_t* p = &out[(static_cast<std::size_t>(py) * size + px) * 4];
            const float a = sum[3] / (kSamples * kSamples);
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(sum[3] > 0 ? 255.0f * sum[k] / sum[3] : 0.0f));
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * a));
        }
    }
    return out;
}

}  // namespace content
