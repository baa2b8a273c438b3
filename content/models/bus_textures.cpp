// The bus's painted textures: liveries, the rim atlas and its sprites, lamp lenses and the
// dashboard's gauge faces.
#include <cmath>
#include <cstdio>

#include "content/models/painter.h"
#include "content/models/texture_cache.h"
#include "content/models/textures.h"

namespace models {

namespace {

constexpr float kPi = kTexturePi;

TexturePtr Cached(const std::string& key, const std::function<TexturePtr()>& make) {
    return CachedTexture(key, make);
}

// pattern picks the case in PaintSide; 9 has no case of its own and takes the default. base fills
// the panel first, while accent and trim change roles with the pattern.
struct Scheme {
    const char* name;
    Color base, accent, trim;
    int pattern;
};

// The place in this table is the livery's index, which also sets its fleet number and noise seed,
// so reordering renumbers the buses.
const Scheme kSchemes[kLiveryCount] = {
    {"Biru Kota", Rgb(28, 86, 170), Rgb(250, 250, 250), Rgb(250, 196, 30), 0},
    {"Hijau Daun", Rgb(40, 140, 80), Rgb(240, 240, 220), Rgb(20, 70, 40), 1},
    {"Jingga Senja", Rgb(240, 120, 30), Rgb(255, 230, 120), Rgb(120, 40, 20), 4},
    {"Batik Coklat", Rgb(120, 70, 40), Rgb(235, 200, 140), Rgb(50, 30, 20), 3},
    {"Merah Putih", Rgb(200, 30, 40), Rgb(250, 250, 250), Rgb(60, 60, 60), 2},
    {"Ombak Laut", Rgb(20, 120, 160), Rgb(120, 220, 240), Rgb(250, 250, 250), 5},
    {"Panah Kuning", Rgb(250, 200, 30), Rgb(30, 30, 30), Rgb(220, 60, 30), 6},
    {"Macan", Rgb(240, 150, 30), Rgb(30, 20, 10), Rgb(250, 240, 220), 7},
    {"Ungu Malam", Rgb(80, 40, 130), Rgb(230, 120, 200), Rgb(240, 240, 250), 8},
    {"Pelangi", Rgb(245, 245, 245), Rgb(230, 60, 60), Rgb(40, 40, 40), 9},
};

// One side panel, 512 x 200, u 0 = rear .. 1 = front; windows between rows 28 and 114.
void PaintSide(Painter& p, const Scheme& s, int index) {
    const float W = 512, H = 200;
    p.FillRect(0, 0, W, H, s.base);
    switch (s.pattern) {
        case 0:  // two long stripes
            p.FillRect(0, 122, W, 14, s.accent);
            p.FillRect(0, 140, W, 6, s.trim);
            p.FillRect(0, 16, W, 8, s.accent);
            break;
        case 1:  // a diagonal swoosh rising to the front
            for (int i = 0; i < 3; ++i) {
                const float o = static_cast<float>(i) * 16;
                // Two triangles form one band. The first runs from rows 190-200 at the rear to
                // 118-130 at the front, and each further band lies 16 rows higher.
                p.Triangle({0, 190 - o}, {W, 118 - o}, {W, 130 - o}, i == 1 ? s.trim : s.accent);
                p.Triangle({0, 190 - o}, {0, 200 - o}, {W, 130 - o}, i == 1 ? s.trim : s.accent);
            }
            break;
        case 2:  // two-tone split with a thin band
            p.FillRect(0, 0, W, 118, s.accent);
            p.FillRect(0, 118, W, 8, s.trim);
            break;
        case 3:  // batik-like rings along the skirt
            p.FillRect(0, 118, W, 82, s.accent);
            for (int x = 0; x < 18; ++x)
                for (int y = 0; y < 3; ++y) {
                    const float cx = 14 + static_cast<float>(x) * 28 + (y % 2) * 14,
                                cy = 132 + static_cast<float>(y) * 24;
                    p.Ring(cx, cy, 8, 3, s.trim);
                    p.Disc(cx, cy, 3, s.base);
                }
            break;
        case 4:  // sunset gradient
            p.VerticalGradient(0, 0, W, H, s.accent, s.base);
            p.FillRect(0, 150, W, 6, s.trim);
            p.FillRect(0, 162, W, 4, s.trim);
            break;
        case 5:  // waves
            for (int x = 0; x < 512; ++x) {
                const float fx = static_cast<float>(x);
                // Painted a column at a time, from the curve down to row 200. The accent's edge
                // moves between rows 128 and 152, below the windows; the trim goes on second and
                // covers its lower part.
                const float y1 = 140 + 12 * std::sin(fx / 40.0f);
                const float y2 = 160 + 10 * std::sin(fx / 32.0f + 1.3f);
                p.FillRect(fx, y1, 1, 200 - y1, s.accent);
                p.FillRect(fx, y2, 1, 200 - y2, s.trim);
            }
            break;
        case 6:  // chevrons pointing forward
            for (int i = 0; i < 8; ++i) {
                const float x = 30 + static_cast<float>(i) * 62;
                p.Line({x, 120}, {x + 26, 150}, 10, s.accent);
                p.Line({x + 26, 150}, {x, 180}, 10, s.accent);
            }
            p.FillRect(0, 190, W, 10, s.trim);
            break;
        case 7:  // tiger stripes
            // The offsets hash the stripe number with fixed constants, so the stripes look uneven
            // yet fall in the same places on each build.
            for (int i = 0; i < 16; ++i) {
                const float x =
                    10 + static_cast<float>(i) * 32 + Hash01(static_cast<std::uint32_t>(i), 0, 7) * 10;
                p.Triangle({x, 200}, {x + 14, 200},
                           {x + 4 + Hash01(static_cast<std::uint32_t>(i), 1, 7) * 20, 118}, s.accent);
            }
            p.FillRect(0, 0, W, 20, s.trim);
            break;
        case 8:  // checker band
            for (int x = 0; x < 32; ++x)
                for (int y = 0; y < 3; ++y)
                    if ((x + y) % 2)
                        p.FillRect(static_cast<float>(x) * 16, 124 + static_cast<float>(y) * 16, 16, 16,
                                   s.accent);
            p.FillRect(0, 172, W, 6, s.trim);
            break;
        default: {  // rainbow stripes
            const Color bands[6] = {Rgb(230, 50, 50), Rgb(245, 150, 30), Rgb(250, 220, 40),
                                    Rgb(60, 170, 70), Rgb(40, 110, 210), Rgb(130, 60, 180)};
            for (int i = 0; i < 6; ++i) p.FillRect(0, 124 + static_cast<float>(i) * 9, W, 9, bands[i]);
            break;
        }
    }
    // Fleet lettering on the lower panel and a thin dark skirt line.
    const std::string fleet = "BISKOTA " + std::to_string(101 + index);
    // A mix of 1 gives white and 0 leaves the trim colour, so pattern 2 alone gets white letters.
    // MakeLivery paints this text again with the same place, size and colour; change both
    // together.
    p.Text(140, 176, fleet, 2.5f,
           s.pattern == 9 ? s.trim : Mix(s.trim, Color(1), s.pattern == 2 ? 1.0f : 0.0f));
    p.FillRect(0, 196, W, 4, Rgb(30, 30, 30));
    p.Noise(0.03f, 6, static_cast<std::uint32_t>(index) + 11);
}

// Lays out one texture: left side in rows 0-199, right side in 200-399, front and back in 400-469,
// roof and glass from 470. index goes straight into kSchemes, so it must already be in range, as
// LiveryTexture makes it.
TexturePtr MakeLivery(int index) {
    const Scheme& s = kSchemes[index];
    Painter side(512, 200);
    PaintSide(side, s, index);
    Painter p(512, 512, s.base);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 512; ++x) {
            // Column 0 of the panel, the rear, lands in column 511. Mirroring keeps swooshes and
            // chevrons pointing forward on the left side but turns the lettering backwards.
            p.Set(511 - x, y, side.Get(x, y));  // the left side runs front to rear
            p.Set(x, 200 + y, side.Get(x, y));
        }
    // The left side's lettering must read forwards: paint it again unmirrored.
    p.FillRect(130, 172, 250, 22, side.Get(10, 185));
    // The mirrored text ended at column 371 (511 - 140), inside the patch of columns 130 to 379
    // just painted, so the patch has to come before this line.
    p.Text(140, 176, "BISKOTA " + std::to_string(101 + index), 2.5f,
           s.pattern == 9 ? s.trim : Mix(s.trim, Color(1), s.pattern == 2 ? 1.0f : 0.0f));
    // Front and back: the stripe colour band and a destination board along the top.
    p.FillRect(0, 400, 512, 70, s.base);
    p.FillRect(0, 440, 512, 10, s.accent);
    p.FillRect(0, 452, 512, 4, s.trim);
    p.FillRect(0, 400, 256, 9, Rgb(20, 20, 20));
    p.Text(60, 401, "TERMINAL KOTA", 1, Rgb(255, 170, 30));
    // Roof and glass tint.
    p.FillRect(0, 470, 256, 42, Rgb(210, 212, 215));
    // Side windows tinted (u 0.5 .. 0.75); the windscreen (u 0.75 .. 1) nearly clear, so the
    // driver sees the road through it. The glass is painted on cleared pixels: the tints' alpha
    // is the glass's.
    p.Clear(256, 470, 256, 42);
    p.VerticalGradient(256, 470, 128, 42, Color(0.10f, 0.16f, 0.22f, 0.66f),
                       Color(0.16f, 0.22f, 0.28f, 0.52f));
    p.VerticalGradient(384, 470, 128, 42, Color(0.55f, 0.62f, 0.68f, 0.24f), Color(0.6f, 0.66f, 0.7f, 0.16f));
    return p.ToTexture(std::string("livery-") + std::to_string(index) + " " + s.name);
}

// Paints from the tyre inwards, then spokes, outer ring, hub and bolts, so later parts hide the
// ends of earlier ones. r is the tyre's radius; the rim's own sizes are fractions of rr.
void PaintRim(Painter& p, float cx, float cy, float r, int design) {
    // Tyre sidewall around the rim.
    p.Disc(cx, cy, r, Rgb(28, 28, 30));
    p.Ring(cx, cy, r * 0.93f, r * 0.05f, Rgb(45, 45, 48));
    struct Look {
        Color face, dark;
        int spokes;
        float spokeWidth;
        bool dish;
    };
    const Look looks[kRimCount] = {
        {Rgb(190, 192, 196), Rgb(90, 92, 96), 0, 0, true},       // steel dish
        {Rgb(215, 218, 222), Rgb(70, 72, 76), 5, 0.16f, false},  // five spoke
        {Rgb(40, 40, 42), Rgb(15, 15, 16), 6, 0.12f, false},     // black six
        {Rgb(212, 175, 55), Rgb(110, 85, 20), 8, 0.08f, false},  // gold eight
        {Rgb(235, 238, 242), Rgb(120, 125, 130), 10, 0.05f, false},
        {Rgb(200, 40, 40), Rgb(80, 15, 15), 5, 0.1f, false},      // red star
        {Rgb(110, 115, 122), Rgb(50, 52, 56), 12, 0.04f, false},  // gunmetal multi
        {Rgb(225, 228, 232), Rgb(30, 30, 30), 3, 0.22f, false},   // turbine
        {Rgb(60, 120, 200), Rgb(20, 40, 80), 7, 0.09f, false},    // blue seven
        {Rgb(240, 240, 240), Rgb(200, 140, 30), 16, 0.025f, true},
    };
    const Look& l = looks[design % kRimCount];
    const float rr = r * 0.72f;
    p.Disc(cx, cy, rr, l.dark);
    if (l.dish) {
        p.Disc(cx, cy, rr * 0.95f, l.face);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) / 8 * 2 * kPi;
            p.Disc(cx + std::cos(a) * rr * 0.62f, cy + std::sin(a) * rr * 0.62f, rr * 0.1f, l.dark);
        }
    }
    // With no spokes the loop does not run, so the division by l.spokes is not reached with zero.
    // A look may have both dish and spokes, as the last one does; the spokes then go over the
    // holes.
    for (int i = 0; i < l.spokes; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(l.spokes) * 2 * kPi;
        const Vec2 d{std::cos(a), std::sin(a)};
        // Starts at 0.25 of the rim, under the hub disc of 0.28 painted later. spokeWidth is half
        // the line's width: 0.16 with rr 44.6 gives about 14 pixels.
        p.Line({cx + d.x * rr * 0.25f, cy + d.y * rr * 0.25f}, {cx + d.x * rr * 0.92f, cy + d.y * rr * 0.92f},
               rr * l.spokeWidth * 2, l.face);
    }
    p.Ring(cx, cy, rr * 0.96f, rr * 0.08f, l.face);
    p.Disc(cx, cy, rr * 0.28f, l.face);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) / 6 * 2 * kPi;
        p.Disc(cx + std::cos(a) * rr * 0.17f, cy + std::sin(a) * rr * 0.17f, rr * 0.035f, l.dark);
    }
    p.Disc(cx, cy, rr * 0.08f, l.dark);
}

// Draws one dial into the square that starts at x0. The sweep of -120 to +120 degrees is the one
// BusDashboard gives its needles, so change them together. With fuel set, maxValue, majorEvery and
// labelDiv go unread.
void PaintGauge(Painter& p, float x0, float size, float maxValue, int majorEvery, int labelDiv, bool fuel) {
    const float cx = x0 + size / 2, cy = size / 2, r = size * 0.44f;
    p.Disc(cx, cy, r + 4, Rgb(60, 60, 64));
    p.Disc(cx, cy, r, Rgb(14, 16, 20));
    if (fuel) {
        // The needle sweeps from -80 (empty) to +80 degrees (full).
        p.Arc(cx, cy, r * 0.8f, 6, -80, -50, Rgb(220, 40, 30));
        // The red arc before this one spans 30 of the 160 degrees, so the needle is in it below
        // 0.1875 of a tank.
        p.Arc(cx, cy, r * 0.8f, 4, -50, 80, Rgb(230, 230, 230));
        p.Text(cx - r * 0.75f, cy + r * 0.35f, "E", 2.5f, Rgb(240, 240, 240));
        p.Text(cx + r * 0.55f, cy + r * 0.35f, "F", 2.5f, Rgb(240, 240, 240));
        return;
    }
    // maxValue should be a multiple of majorEvery, as the division drops any rest, and at least as
    // large, or steps is 0 and the angle divides by zero. A scale of 120 by 10 would give 24
    // intervals of 10 degrees.
    const int steps = static_cast<int>(maxValue) / majorEvery;
    for (int i = 0; i <= steps * 2; ++i) {
        const float a = (-120 + 240.0f * static_cast<float>(i) / static_cast<float>(steps * 2)) * kPi / 180;
        // Rows grow downwards, so the negative cosine makes 0 degrees point up, with positive
        // angles running clockwise.
        const Vec2 d{std::sin(a), -std::cos(a)};
        const bool major = i % 2 == 0;
        p.Line({cx + d.x * r * (major ? 0.78f : 0.86f), cy + d.y * r * (major ? 0.78f : 0.86f)},
               {cx + d.x * r * 0.95f, cy + d.y * r * 0.95f}, major ? 3 : 1.5f, Rgb(235, 235, 235));
        // Labels go on every second major tick. On the rev counter, i 4 gives 2 x 250 / 100 = 5;
        // the major tick before it would be 2.5, which integer division cannot show.
        if (major && (i / 2) % 2 == 0) {
            const std::string label = std::to_string(i / 2 * majorEvery / labelDiv);
            const float tw = Painter::TextWidth(label, 1.5f);
            p.Text(cx + d.x * r * 0.6f - tw / 2, cy + d.y * r * 0.6f - 5, label, 1.5f, Rgb(235, 235, 235));
        }
    }
}

}  // namespace

// The double remainder brings negative indexes into range too, -1 becoming the last livery.
// Wrapping comes before the key is built, so indexes that mean the same livery share one key.
TexturePtr LiveryTexture(int index) {
    index = ((index % kLiveryCount) + kLiveryCount) % kLiveryCount;
    return Cached("livery" + std::to_string(index), [index] { return MakeLivery(index); });
}

const char* LiveryName(int index) {
    return kSchemes[((index % kLiveryCount) + kLiveryCount) % kLiveryCount].name;
}

// A 4 x 4 grid of 128-pixel cells; those from kRimCount on repeat the designs from the first.
// Radius 62 leaves 2 pixels of background between a tyre and its cell's edge.
TexturePtr RimAtlas() {
    return Cached("rims", [] {
        Painter p(512, 512, Rgb(28, 28, 30));
        for (int i = 0; i < 16; ++i)
            PaintRim(p, 64 + static_cast<float>(i % 4) * 128, 64 + static_cast<float>(i / 4) * 128, 62,
                     i % kRimCount);
        auto t = p.ToTexture("rim atlas", false);
        return t;
    });
}

// One cell is 0.25 in u and v: index 6 gives (0.5, 0.25), the third cell of the second row, in the
// order RimAtlas paints them.
engine::Vec2 RimOffset(int index) {
    index = ((index % kRimCount) + kRimCount) % kRimCount;
    return {0.25f * static_cast<float>(index % 4), 0.25f * static_cast<float>(index / 4)};
}

// Copies one cell out of the atlas, for index 6 the one starting at x 256, y 128. The atlas is
// fetched inside the maker, so the cache must allow a second lookup while this texture is being
// made.
TexturePtr RimSprite(int index) {
    index = ((index % kRimCount) + kRimCount) % kRimCount;
    return Cached("rim sprite " + std::to_string(index), [index] {
        const TexturePtr atlas = RimAtlas();
        auto t = std::make_shared<engine::Texture>();
        t->name = "rim " + std::to_string(index);
        t->width = t->height = atlas->width / 4;
        t->repeat = false;
        t->rgba.resize(static_cast<std::size_t>(t->width * t->height) * 4);
        const int x0 = (index % 4) * t->width, y0 = (index / 4) * t->height;
        for (int y = 0; y < t->height; ++y)
            for (int x = 0; x < t->width; ++x)
                for (int k = 0; k < 4; ++k)
                    t->rgba[static_cast<std::size_t>((y * t->width + x) * 4 + k)] =
                        atlas->rgba[static_cast<std::size_t>(((y0 + y) * atlas->width + x0 + x) * 4 + k)];
        t->version = 1;
        return t;
    });
}

// Four lens columns of 64 pixels, unlit above and lit below, so a lamp is switched by moving the
// material's offset, with its mesh unchanged. Both colour tables must list the lenses in the same
// order.
TexturePtr LampTexture() {
    return Cached("lamps", [] {
        Painter p(256, 256, Rgb(40, 40, 40));
        const Color unlit[4] = {Rgb(170, 178, 185), Rgb(110, 20, 20), Rgb(180, 180, 180), Rgb(150, 90, 20)};
        const Color lit[4] = {Rgb(255, 252, 230), Rgb(255, 40, 30), Rgb(255, 255, 255), Rgb(255, 170, 30)};
        for (int c = 0; c < 4; ++c) {
            const float x = static_cast<float>(c) * 64;
            p.FillRoundRect(x + 3, 3, 58, 106, 8, unlit[c]);
            p.Ring(x + 32, 56, 18, 3, Mix(unlit[c], Color(1), 0.3f));
            p.FillRoundRect(x + 3, 147, 58, 106, 8, lit[c]);
            p.Disc(x + 32, 200, 24, Mix(lit[c], Color(1), 0.6f));
        }
        return p.ToTexture("lamp lenses", false);
    });
}

// Four 128-pixel cells: speed, engine speed, fuel and gear letters, in the order that
// BuildBusInterior and GearMesh address them.
TexturePtr DashboardTexture() {
    return Cached("dashboard", [] {
        Painter p(512, 128, Rgb(25, 25, 28));
        PaintGauge(p, 0, 128, kSpeedometerMax, 10, 1, false);
        PaintGauge(p, 128, 128, kRevCounterMax, 250, 100, false);
        PaintGauge(p, 256, 128, 1, 1, 1, true);
        p.FillRect(384, 0, 128, 128, Rgb(10, 10, 12));
        const char* gears[4] = {"D", "N", "R", "P"};
        const Color cols[4] = {Rgb(60, 230, 90), Rgb(240, 240, 240), Rgb(240, 60, 50), Rgb(240, 200, 60)};
        // Letters are 32 rows apart, a quarter of the height, which is the step BusDashboard moves
        // the offset by; their order is that of its gear values.
        for (int i = 0; i < 4; ++i) p.Text(384 + 50, static_cast<float>(i) * 32 + 5, gears[i], 3.2f, cols[i]);
        return p.ToTexture("dashboard", false);
    });
}

}  // namespace models
