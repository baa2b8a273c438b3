/*
 * Paints the interface's icons and frames into one RGBA image, adds outside pictures to its spare
 * cells and hands it out as a GL texture. The constructor runs one SpritePainter through the paint
 * functions: Begin() takes the next cell and records its texture rectangle by name, then the
 * Fill() calls layer shapes on it, later ones on top. Shapes are signed distance functions,
 * combined with min for a union and max for an overlap. Pictures take the cells after the painted
 * ones. All this happens in memory; Texture() uploads it, and again after pictures were added.
 */
#include "render/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace render {

namespace {

struct V2 {
    float x, y;
};
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Len(V2 a) {
    return std::sqrt(Dot(a, a));
}

// Plain colour with separate alpha, 0..1; Blend() does the weighting.
struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kInk{1, 1, 1, 1};                   // symbols: white, tinted by the image colour
constexpr Rgba kFace{0.10f, 0.13f, 0.19f, 0.78f};  // round button faces
constexpr Rgba kRim{1, 1, 1, 0.85f};
constexpr Rgba kPanel{0.07f, 0.09f, 0.14f, 0.86f};

// Signed distances in cell units (0..1, y down); negative inside.
float Circle(V2 p, V2 c, float r) {
    return Len(p - c) - r;
}
// `half` reaches to the outer edge with the rounding included, so `radius` should not exceed its
// smaller side. With half 0.48 and radius 0.25 the centre gives -0.23 - 0.25 = -0.48, the true
// distance to the edge.
float Box(V2 p, V2 c, V2 half, float radius) {
    const V2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}
// `h` is the nearest point along the line, held between the ends, which makes the ends round. The
// 1e-9 avoids dividing by zero when both ends meet; the result is then a circle.
float Segment(V2 p, V2 a, V2 b, float r) {
    const V2 pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return Len(V2{pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
// A convex polygon (either winding).
float Polygon(V2 p, std::initializer_list<V2> pts) {
    const V2* v = pts.begin();
    const std::size_t n = pts.size();
    // Squared distance until the end, so that only one root is taken.
    float d = Dot(p - v[0], p - v[0]);
    // The sign flips each time an edge is crossed on the way out from the point, so an odd number
    // of crossings means inside. This also works for notched outlines such as the horn's.
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        // Consecutive points have to differ, as an edge of no length would divide by zero.
        const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        const V2 b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// `width` is the full thickness: radius 0.4 with width 0.1 covers 0.35 to 0.45.
float Ring(V2 p, V2 c, float r, float width) {
    return std::fabs(Len(p - c) - r) - width * 0.5f;
}

}  // namespace

// Paints cells of the atlas with anti-aliased shapes given as distance functions.
class SpritePainter {
  public:
    explicit SpritePainter(SpriteAtlas& atlas) : atlas_(atlas) {}

    // Starts the next cell under `name`; `border` in texels (for stretchable frames).
    void Begin(const std::string& name, float border = 0) {
        // Cells fill row by row from the top left. The painted names together have to fit into
        // kColumns * kColumns cells.
        const int col = next_ % SpriteAtlas::kColumns, row = next_ / SpriteAtlas::kColumns;
        ++next_;
        x0_ = col * SpriteAtlas::kCell;
        y0_ = row * SpriteAtlas::kCell;
        const float s = static_cast<float>(SpriteAtlas::kSize);
        // Half a texel in from the edges so that filtering never reads the neighbour.
        Sprite sp{(static_cast<float>(x0_) + 0.5f) / s,
                  (static_cast<float>(y0_) + 0.5f) / s,
                  (static_cast<float>(x0_ + SpriteAtlas::kCell) - 0.5f) / s,
                  (static_cast<float>(y0_ + SpriteAtlas::kCell) - 0.5f) / s,
                  border,
                  SpriteAtlas::kCell};
        atlas_.sprites_[name] = sp;
        last_ = sp;
    }
    const Sprite& last() const { return last_; }
    int cellsUsed() const { return next_; }

    // Fills where `sdf` (cell units) is negative, with one texel of soft edge.
    void Fill(const std::function<float(V2)>& sdf, Rgba c) {
        // The size of one texel in cell units; dividing a distance by it gives texels.
        const float px = 1.0f / SpriteAtlas::kCell;
        for (int y = 0; y < SpriteAtlas::kCell; ++y)
            for (int x = 0; x < SpriteAtlas::kCell; ++x) {
                const V2 p{(static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px};
                // On the outline the cover is one half; it reaches 1 half a texel inside and 0
                // half a texel outside.
                const float cover = std::clamp(0.5f - sdf(p) / px, 0.0f, 1.0f);
                if (cover > 0) Blend(x, y, c, cover);
            }
    }
    // A round button face with a rim.
    void Face() {
        // Has to come before the symbol, which is painted over it. The rim spans 0.4375 to 0.4725
        // and so lies over the disc's edge at 0.47.
        Fill([](V2 p) { return Circle(p, {0.5f, 0.5f}, 0.47f); }, kFace);
        Fill([](V2 p) { return Ring(p, {0.5f, 0.5f}, 0.455f, 0.035f); }, kRim);
    }

  private:
    // Puts the colour over what the cell holds, keeping colour and alpha separate because the UI
    // shader multiplies by alpha itself. The rim (0.85) over the face (0.78) gives 0.85 + 0.78 *
    // 0.15 = 0.967, stored as 247.
    void Blend(int x, int y, Rgba c, float cover) {
        std::uint8_t* d =
            &atlas_.pixels_[static_cast<std::size_t>(((y0_ + y) * SpriteAtlas::kSize + x0_ + x) * 4)];
        const float a = c.a * cover;
        const float da = static_cast<float>(d[3]) / 255.0f;
        const float oa = a + da * (1 - a);
        auto mix = [&](std::uint8_t dst, float src) {
            const float dv = static_cast<float>(dst) / 255.0f;
            // Dividing by the new alpha undoes the weighting. On a clear texel this returns the
            // source colour unchanged, so the white background does not lighten soft edges.
            const float v = oa > 0 ? (src * a + dv * da * (1 - a)) / oa : 0;
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        d[0] = mix(d[0], c.r);
        d[1] = mix(d[1], c.g);
        d[2] = mix(d[2], c.b);
        d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }

    SpriteAtlas& atlas_;
    // Cells begun so far, which is also the index of the first free one.
    int next_ = 0;
    // Top left texel of the current cell; Begin() sets it and Blend() adds it to each position.
    int x0_ = 0, y0_ = 0;
    Sprite last_;
};

namespace {

// Plain shapes, frames and dashboard parts. The constructor looks up "white" right after this, so
// that name has to stay.
void PaintShapes(SpritePainter& p) {
    p.Begin("white");
    // A constant -1 is deep inside everywhere, so the whole cell is opaque up to its edges.
    p.Fill([](V2) { return -1.0f; }, kInk);
    p.Begin("circle");
    p.Fill([](V2 q) { return Circle(q, {0.5f, 0.5f}, 0.48f); }, kInk);
    p.Begin("rounded", 16);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.48f, 0.48f}, 0.25f); }, kInk);
    p.Begin("hud_panel", 14);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.48f, 0.48f}, 0.22f); }, kPanel);
    p.Begin("hud_window", 18);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.48f, 0.48f}, 0.25f); }, {0.96f, 0.96f, 0.97f, 0.97f});
    // The title bar: y runs down, so 0.14 with half height 0.1 is a strip from 0.04 to 0.24 at the
    // top.
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.14f}, {0.46f, 0.1f}, 0.08f); }, {0.95f, 0.62f, 0.12f, 1});
    p.Begin("hud_button", 18);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.47f, 0.44f}, 0.3f); }, {0.98f, 0.68f, 0.14f, 1});
    // A half-clear lighter patch from y = 0.12 to 0.68, above the middle, for a raised look.
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.4f}, {0.42f, 0.28f}, 0.22f); }, {1, 0.82f, 0.35f, 0.55f});
    // A frame with the check box in its left border (30 texels), so that stretching keeps the box square.
    p.Begin("hud_toggle", 30);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.47f, 0.44f}, 0.2f); }, {0.12f, 0.15f, 0.22f, 0.85f});
    p.Fill([](V2 q) { return Box(q, {0.27f, 0.5f}, {0.17f, 0.17f}, 0.05f); }, {1, 1, 1, 0.9f});
    // The dark square is 0.04 smaller on each side than the white one, which leaves a white
    // outline.
    p.Fill([](V2 q) { return Box(q, {0.27f, 0.5f}, {0.13f, 0.13f}, 0.03f); }, {0.12f, 0.15f, 0.22f, 1});
    p.Begin("hud_check");
    p.Fill(
        [](V2 q) {
            // Two strokes sharing the point (0.42, 0.76) join into one tick.
            return std::min(Segment(q, {0.18f, 0.52f}, {0.42f, 0.76f}, 0.08f),
                            Segment(q, {0.42f, 0.76f}, {0.84f, 0.24f}, 0.08f));
        },
        {0.35f, 0.95f, 0.4f, 1});
    p.Begin("hud_fuel_bar", 6);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.48f, 0.4f}, 0.2f); }, kInk);
    p.Begin("hud_dashboard", 18);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.49f, 0.49f}, 0.3f); }, {0.05f, 0.06f, 0.09f, 0.82f});
    p.Begin("hud_dashboard_handle", 12);
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.5f}, {0.46f, 0.3f}, 0.2f); }, kFace);
    p.Fill([](V2 q) { return Segment(q, {0.3f, 0.5f}, {0.7f, 0.5f}, 0.04f); }, kInk);
    p.Begin("hud_winker_lamp");
    p.Fill([](V2 q) { return Circle(q, {0.5f, 0.5f}, 0.4f); }, {0.3f, 1, 0.35f, 1});
    p.Fill([](V2 q) { return Circle(q, {0.42f, 0.4f}, 0.12f); }, {1, 1, 1, 0.6f});
    p.Begin("hud_gear_arrow");
    p.Fill(
        [](V2 q) {
            // The head ends at y = 0.5 and the shaft starts at 0.48; the overlap leaves no seam.
            return std::min(Polygon(q, {{0.5f, 0.12f}, {0.85f, 0.5f}, {0.15f, 0.5f}}),
                            Box(q, {0.5f, 0.68f}, {0.14f, 0.2f}, 0.02f));
        },
        kInk);
}

void PaintPedals(SpritePainter& p) {
    for (const bool gas : {true, false}) {
        p.Begin(gas ? "hud_pedal_gas" : "hud_pedal_brake");
        // Half the pedal's width: gas covers 0.24 to 0.76 of the cell, brake 0.14 to 0.86.
        const float half = gas ? 0.26f : 0.36f;
        p.Fill([=](V2 q) { return Box(q, {0.5f, 0.5f}, {half, 0.46f}, 0.1f); }, {0.16f, 0.17f, 0.2f, 0.95f});
        p.Fill(
            [=](V2 q) {
                // Smaller by 0.03 on each side, so the darker plate beneath shows as a rim.
                return Box(q, {0.5f, 0.5f}, {half - 0.03f, 0.43f}, 0.08f);
            },
            {0.32f, 0.33f, 0.36f, 1});
        for (int i = 0; i < 5; ++i) {
            // Five ribs at y = 0.2, 0.35, 0.5, 0.65 and 0.8. Their ends follow `half`, staying
            // 0.08 inside the pedal's sides.
            const float y = 0.2f + static_cast<float>(i) * 0.15f;
            p.Fill(
                [=](V2 q) {
                    return Segment(q, {0.5f - half + 0.08f, y}, {0.5f + half - 0.08f, y}, 0.025f);
                },
                {0.1f, 0.1f, 0.12f, 1});
        }
    }
}

void PaintDriving(SpritePainter& p) {
    p.Begin("hud_steer_left");
    p.Face();
    p.Fill([](V2 q) { return Polygon(q, {{0.22f, 0.5f}, {0.62f, 0.24f}, {0.62f, 0.76f}}); }, kInk);
    p.Begin("hud_steer_right");
    p.Face();
    // The left arrow mirrored about x = 0.5: 0.22 becomes 0.78 and 0.62 becomes 0.38.
    p.Fill([](V2 q) { return Polygon(q, {{0.78f, 0.5f}, {0.38f, 0.24f}, {0.38f, 0.76f}}); }, kInk);
    p.Begin("hud_steering_wheel");
    p.Fill([](V2 q) { return Ring(q, {0.5f, 0.5f}, 0.4f, 0.1f); }, {0.12f, 0.12f, 0.14f, 1});
    // A thinner, lighter ring on the same radius, 0.38 to 0.42, shades the middle of the rim.
    p.Fill([](V2 q) { return Ring(q, {0.5f, 0.5f}, 0.4f, 0.04f); }, {0.35f, 0.35f, 0.38f, 1});
    p.Fill(
        [](V2 q) {
            // One bar across and one from the hub down, since y grows downwards, make three
            // spokes. They are painted after the rim and so lie over its inner side.
            return std::min({Segment(q, {0.12f, 0.5f}, {0.88f, 0.5f}, 0.045f),
                             Segment(q, {0.5f, 0.5f}, {0.5f, 0.88f}, 0.045f),
                             Circle(q, {0.5f, 0.5f}, 0.12f)});
        },
        {0.15f, 0.15f, 0.17f, 1});
    p.Fill([](V2 q) { return Circle(q, {0.5f, 0.5f}, 0.06f); }, {0.9f, 0.7f, 0.1f, 1});
}

void PaintBusControls(SpritePainter& p) {
    p.Begin("hud_horn");
    p.Face();
    p.Fill(
        [](V2 q) {
            // The added term cuts the ring down to an arc on the right. The ring's distance is at
            // lowest -0.02, so the sum cannot be negative left of x = 0.64. The result is no exact
            // distance there, but its sign is what shapes the arc.
            return std::min(Polygon(q, {{0.22f, 0.42f},
                                        {0.36f, 0.42f},
                                        {0.62f, 0.22f},
                                        {0.62f, 0.78f},
                                        {0.36f, 0.58f},
                                        {0.22f, 0.58f}}),
                            Ring(q, {0.62f, 0.5f}, 0.16f, 0.04f) + std::max(0.0f, 0.66f - q.x));
        },
        kInk);
    p.Begin("hud_parumba");
    p.Face();
    p.Fill(
        [](V2 q) {
            return std::min({Circle(q, {0.36f, 0.68f}, 0.09f), Circle(q, {0.66f, 0.62f}, 0.09f),
                             Segment(q, {0.44f, 0.68f}, {0.44f, 0.28f}, 0.03f),
                             Segment(q, {0.74f, 0.62f}, {0.74f, 0.24f}, 0.03f),
                             Segment(q, {0.44f, 0.28f}, {0.74f, 0.24f}, 0.05f)});
        },
        kInk);
    p.Begin("hud_lights");
    p.Face();
    // The overlap of a disc and the half plane x < 0.46 gives a lamp with a flat right side; the
    // three beams start beyond it.
    p.Fill([](V2 q) { return std::max(Circle(q, {0.44f, 0.5f}, 0.2f), q.x - 0.46f); }, kInk);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.36f + static_cast<float>(i) * 0.14f;
        p.Fill([=](V2 q) { return Segment(q, {0.56f, y}, {0.8f, y}, 0.03f); }, kInk);
    }
    for (const bool left : {true, false}) {
        p.Begin(left ? "hud_winker_left" : "hud_winker_right");
        p.Face();
        // Mirrors the arrow about the cell's middle. For the left one the tip is at 0.2 and the
        // head's base at 0.48, just where the shaft begins (0.64 - 0.16). Mirroring reverses the
        // order of the corners, which Polygon() accepts.
        const float s = left ? 1.0f : -1.0f;
        p.Fill(
            [=](V2 q) {
                return Polygon(
                    q, {{0.5f - 0.3f * s, 0.5f}, {0.5f - 0.02f * s, 0.26f}, {0.5f - 0.02f * s, 0.74f}});
            },
            {0.35f, 1, 0.4f, 1});
        p.Fill(
            [=](V2 q) {
                return Box(q, {0.5f + 0.14f * s, 0.5f}, {0.16f, 0.09f}, 0.01f);
            },
            {0.35f, 1, 0.4f, 1});
    }
    p.Begin("hud_hazard");
    p.Face();
    p.Fill(
        [](V2 q) {
            // The absolute distance less 0.035 keeps a band 0.07 wide along the outline instead of
            // the filled triangle.
            return std::fabs(Polygon(q, {{0.5f, 0.2f}, {0.8f, 0.74f}, {0.2f, 0.74f}})) - 0.035f;
        },
        {1, 0.3f, 0.25f, 1});
    p.Fill(
        [](V2 q) {
            return std::fabs(Polygon(q, {{0.5f, 0.38f}, {0.65f, 0.65f}, {0.35f, 0.65f}})) - 0.025f;
        },
        {1, 0.3f, 0.25f, 1});
    p.Begin("hud_wiper");
    p.Face();
    // Keeps the part of the ring above y = 0.72, its centre. The arm below turns about that same
    // point.
    p.Fill([](V2 q) { return std::max(Ring(q, {0.5f, 0.72f}, 0.34f, 0.04f), q.y - 0.72f); }, kInk);
    p.Fill([](V2 q) { return Segment(q, {0.5f, 0.72f}, {0.28f, 0.38f}, 0.035f); }, kInk);
    for (const bool on : {false, true}) {
        p.Begin(on ? "hud_strobe_on" : "hud_strobe_off");
        p.Face();
        const Rgba a = on ? Rgba{1, 0.25f, 0.2f, 1} : Rgba{0.55f, 0.3f, 0.3f, 1};
        const Rgba b = on ? Rgba{0.25f, 0.45f, 1, 1} : Rgba{0.3f, 0.35f, 0.55f, 1};
        p.Fill([](V2 q) { return Box(q, {0.36f, 0.52f}, {0.12f, 0.16f}, 0.06f); }, a);
        p.Fill([](V2 q) { return Box(q, {0.64f, 0.52f}, {0.12f, 0.16f}, 0.06f); }, b);
        if (on)
            for (int i = 0; i < 3; ++i) {
                // Rays at x = 0.3, 0.5 and 0.7. The outer ones lean away from the middle by 0.06,
                // so their tips are at 0.24 and 0.76.
                const float x = 0.3f + static_cast<float>(i) * 0.2f;
                p.Fill(
                    [=](V2 q) {
                        return Segment(q, {x, 0.22f}, {x + (x - 0.5f) * 0.3f, 0.14f}, 0.02f);
                    },
                    kInk);
            }
    }
    for (const bool on : {false, true}) {
        p.Begin(on ? "hud_engine_running" : "hud_engine_stopped");
        p.Face();
        const Rgba c = on ? Rgba{0.35f, 1, 0.4f, 1} : Rgba{1, 0.35f, 0.3f, 1};
        p.Fill(
            [](V2 q) {
                // A negated distance swaps inside and outside, so max() cuts the wedge out of the
                // ring and opens it at the top. The upright bar then stands in the gap.
                return std::max(Ring(q, {0.5f, 0.54f}, 0.22f, 0.055f),
                                -Polygon(q, {{0.5f, 0.5f}, {0.32f, 0.1f}, {0.68f, 0.1f}}));
            },
            c);
        p.Fill([](V2 q) { return Segment(q, {0.5f, 0.24f}, {0.5f, 0.5f}, 0.035f); }, c);
    }
    for (const bool open : {true, false}) {
        p.Begin(open ? "hud_door_open" : "hud_door_close");
        p.Face();
        p.Fill([](V2 q) { return std::fabs(Box(q, {0.5f, 0.5f}, {0.2f, 0.28f}, 0.02f)) - 0.03f; }, kInk);
        // Both states share the frame. Open adds a leaf whose free side is shorter, as if swung
        // away; closed adds the line between two leaves.
        if (open) {
            p.Fill(
                [](V2 q) {
                    return Polygon(q, {{0.32f, 0.24f}, {0.46f, 0.3f}, {0.46f, 0.72f}, {0.32f, 0.78f}});
                },
                kInk);
        } else {
            p.Fill([](V2 q) { return Segment(q, {0.5f, 0.24f}, {0.5f, 0.76f}, 0.025f); }, kInk);
        }
    }
}

void PaintInterface(SpritePainter& p) {
    p.Begin("hud_camera");
    p.Face();
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.55f}, {0.26f, 0.18f}, 0.05f); }, kInk);
    p.Fill([](V2 q) { return Box(q, {0.42f, 0.34f}, {0.08f, 0.05f}, 0.02f); }, kInk);
    // A dark disc on the white body and a smaller white one on it leave a ring from 0.06 to 0.1 as
    // the lens. The order of these fills matters.
    p.Fill([](V2 q) { return Circle(q, {0.5f, 0.56f}, 0.1f); }, kFace);
    p.Fill([](V2 q) { return Circle(q, {0.5f, 0.56f}, 0.06f); }, kInk);
    p.Begin("hud_pause");
    p.Face();
    p.Fill(
        [](V2 q) {
            return std::min(Box(q, {0.4f, 0.5f}, {0.06f, 0.2f}, 0.02f),
                            Box(q, {0.6f, 0.5f}, {0.06f, 0.2f}, 0.02f));
        },
        kInk);
    p.Begin("hud_share");
    p.Face();
    p.Fill(
        [](V2 q) {
            // Three dots and two strokes from the left dot merge into one shape, so overlaps are
            // not blended twice.
            return std::min({Circle(q, {0.68f, 0.3f}, 0.08f), Circle(q, {0.68f, 0.7f}, 0.08f),
                             Circle(q, {0.32f, 0.5f}, 0.08f), Segment(q, {0.32f, 0.5f}, {0.68f, 0.3f}, 0.03f),
                             Segment(q, {0.32f, 0.5f}, {0.68f, 0.7f}, 0.03f)});
        },
        kInk);
    p.Begin("hud_trees");
    p.Face();
    p.Fill(
        [](V2 q) {
            return Polygon(q, {{0.5f, 0.16f}, {0.74f, 0.64f}, {0.26f, 0.64f}});
        },
        {0.4f, 0.9f, 0.45f, 1});
    // The trunk starts at y = 0.62, slightly inside the crown, which ends at 0.64.
    p.Fill([](V2 q) { return Box(q, {0.5f, 0.72f}, {0.05f, 0.1f}, 0.01f); }, {0.75f, 0.55f, 0.35f, 1});
    p.Begin("hud_eye");
    p.Face();
    p.Fill(
        [](V2 q) {
            // The overlap of two discs centred below and above the middle is a lens from y = 0.36
            // to 0.64.
            return std::max(Circle(q, {0.5f, 0.78f}, 0.42f), Circle(q, {0.5f, 0.22f}, 0.42f));
        },
        kInk);
    p.Fill([](V2 q) { return Circle(q, {0.5f, 0.5f}, 0.11f); }, kFace);
}

}  // namespace

SpriteAtlas::SpriteAtlas() : pixels_(static_cast<std::size_t>(kSize * kSize * 4), 0) {
    // Transparent white around the shapes: filtering at their edges fades to white, not to black.
    for (std::size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    // One painter goes through all the paint functions, because its counter decides which cell
    // comes next.
    SpritePainter p(*this);
    PaintShapes(p);
    white_ = sprites_.at("white");
    // Plain colour quads sample the middle of the white cell.
    const float cu = (white_.u0 + white_.u1) * 0.5f, cv = (white_.v0 + white_.v1) * 0.5f;
    // All four coordinates collapse to one point, so a quad of any size reads plain white. The
    // entry in sprites_ keeps the full cell.
    white_ = Sprite{cu, cv, cu, cv, 0, kCell};
    PaintPedals(p);
    PaintDriving(p);
    PaintBusControls(p);
    PaintInterface(p);
    freeCell_ = p.cellsUsed();
}

// Returns false if a usable picture found no free cell. Names already present keep their sprite,
// and those and unusable pictures are passed over without affecting the result.
bool SpriteAtlas::AddPictures(
    const std::map<std::string, std::shared_ptr<const engine::Texture>, std::less<>>& pictures) {
    constexpr int kCells = kColumns * kColumns;
    bool all = true;
    for (const auto& [name, tex] : pictures) {
        // The size check makes sure that the averaging below stays inside the picture's data.
        if (sprites_.count(name) || !tex || tex->width <= 0 || tex->height <= 0 ||
            tex->rgba.size() < static_cast<std::size_t>(tex->width * tex->height) * 4)
            continue;
        if (freeCell_ >= kCells) {
            all = false;
            continue;
        }
        const int cell = freeCell_++;
        const int x0 = (cell % kColumns) * kCell, y0 = (cell / kColumns) * kCell;
        // Each texel of the cell averages the picture's texels it covers.
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // The picture is stretched to the square cell whatever its shape. If it has fewer
                // texels than the cell, a range would come out empty, so at least one texel is
                // taken.
                const int sx0 = x * tex->width / kCell, sx1 = std::max(sx0 + 1, (x + 1) * tex->width / kCell);
                const int sy0 = y * tex->height / kCell,
                          sy1 = std::max(sy0 + 1, (y + 1) * tex->height / kCell);
                float sum[4] = {0, 0, 0, 0};
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const std::uint8_t* q =
                            &tex->rgba[static_cast<std::size_t>((sy * tex->width + sx) * 4)];
                        // Colours are weighted by alpha so that clear texels do not tint the
                        // result. An opaque red texel averaged with a clear black one stays full
                        // red, with alpha 128.
                        const float a = q[3] / 255.0f;
                        for (int k = 0; k < 3; ++k) sum[k] += q[k] * a;
                        sum[3] += a;
                    }
                std::uint8_t* o = &pixels_[static_cast<std::size_t>(((y0 + y) * kSize + x0 + x) * 4)];
                const float count = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
                // Clear texels stay white, as round the painted shapes.
                for (int k = 0; k < 3; ++k)
                    o[k] = sum[3] > 0 ? static_cast<std::uint8_t>(std::min(255.0f, sum[k] / sum[3] + 0.5f))
                                      : 255;
                o[3] = static_cast<std::uint8_t>(std::min(255.0f, sum[3] / count * 255 + 0.5f));
            }
        const float s = static_cast<float>(kSize);
        sprites_[name] = Sprite{(static_cast<float>(x0) + 0.5f) / s,
                                (static_cast<float>(y0) + 0.5f) / s,
                                (static_cast<float>(x0 + kCell) - 0.5f) / s,
                                (static_cast<float>(y0 + kCell) - 0.5f) / s,
                                0,
                                kCell};
        ++pictures_;
        // Tells Texture() to send the image again if the GL texture already exists.
        stale_ = true;
    }
    return all;
}

SpriteAtlas::~SpriteAtlas() {
    if (texture_ && gl::Loaded()) gl::DeleteTextures(1, &texture_);
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    // An empty name means no sprite and gives null, as does an unknown one.
    if (name.empty()) return nullptr;
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// Creates the texture on the first call, so a GL context has to be current. The texture is left
// bound only when something was uploaded; callers have to bind the returned id themselves.
GLuint SpriteAtlas::Texture() {
    if (texture_ && stale_) {
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Same size and format as at creation, so the storage and the id are kept and only the
        // texels change.
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        stale_ = false;
    }
    if (texture_) return texture_;
    // Pictures added before this first upload are already in pixels_.
    stale_ = false;
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    // There are no mipmaps, and with GL's default minifying filter the texture would be
    // incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture_;
}

}  // namespace render
