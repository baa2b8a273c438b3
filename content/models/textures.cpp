/*
 * Paints the models' textures in code, with fixed colours and seeds, so painting one again gives
 * the same picture. Each texture function hands a key and a painting lambda to the shared cache,
 * which runs the lambda only on a miss; callers asking for the same key therefore share one
 * object. Within a lambda the order of calls is the layering: later shapes cover earlier ones, and
 * noise roughens only what is already there. The colour pickers at the end are plain table lookups
 * that accept any index.
 */
#include "content/models/textures.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

#include "content/models/painter.h"
#include "content/models/texture_cache.h"
#include "platform/engine/static_state.h"

namespace models {

namespace {

constexpr float kPi = kTexturePi;

// Made textures, by key; emptied by the test reset so each test starts from fresh objects.
std::map<std::string, TexturePtr>& Cache() {
    static std::map<std::string, TexturePtr> cache;
    // A static initialiser, so the reset hook is registered once, on the first use of the cache.
    static const bool reset = engine::OnReset([] { Cache().clear(); });
    (void)reset;
    return cache;
}

TexturePtr Cached(const std::string& key, const std::function<TexturePtr()>& make) {
    return CachedTexture(key, make);
}

}  // namespace

// The key must name everything the picture depends on, because a hit returns the stored texture
// without looking at `make`.
TexturePtr CachedTexture(const std::string& key, const std::function<TexturePtr()>& make) {
    auto& c = Cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    // The right side is evaluated first, so if `make` throws, no empty entry is left behind under
    // the key.
    return c[key] = make();
}

TexturePtr GlowTexture() {
    return Cached("glow", [] {
        Painter p(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // 31.5 is the middle of pixels 0 to 63, which keeps the glow symmetrical.
                const float d =
                    std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
                const float a = std::clamp(1 - d, 0.0f, 1.0f);
                // The colour stays white and only alpha fades. Squaring softens the rim: halfway
                // out, a is 0.5 and the alpha 0.25; the corners lie beyond distance 1 and are
                // clamped to 0.
                p.Set(x, y, Color(1, 1, 1, a * a));
            }
        return p.ToTexture("glow", false);
    });
}

TexturePtr GrassTexture() {
    return Cached("grass", [] {
        Painter p(128, 128, Rgb(78, 128, 52));
        p.Noise(0.25f, 8, 3);
        p.Noise(0.12f, 2, 4);
        return p.ToTexture("grass");
    });
}

TexturePtr ConcreteTexture() {
    return Cached("concrete", [] {
        Painter p(128, 128, Rgb(170, 168, 160));
        p.Noise(0.08f, 4, 5);
        // Joints run along two edges only, so repeated tiles show one 2-pixel line between them,
        // not a double one. They are drawn after the noise and keep a flat colour.
        p.FillRect(0, 0, 128, 2, Rgb(120, 118, 112));
        p.FillRect(0, 0, 2, 128, Rgb(120, 118, 112));
        return p.ToTexture("concrete");
    });
}

TexturePtr RoofTileTexture() {
    return Cached("rooftile", [] {
        Painter p(128, 128, Rgb(170, 70, 40));
        for (int y = 0; y < 8; ++y) {
            p.FillRect(0, static_cast<float>(y) * 16 + 13, 128, 3, Rgb(110, 40, 25));
            // Odd courses shift by 8, half a tile, so the upright joints are staggered. Eight
            // steps of 16 fill the 128 pixels exactly, and the pattern repeats without a break.
            for (int x = 0; x < 8; ++x)
                p.FillRect(static_cast<float>(x) * 16 + (y % 2) * 8, static_cast<float>(y) * 16, 1.5f, 16,
                           Rgb(130, 50, 30));
        }
        p.Noise(0.1f, 5, 6);
        return p.ToTexture("roof tiles");
    });
}

TexturePtr FoliageTexture() {
    return Cached("foliage", [] {
        Painter p(128, 128, Rgb(50, 110, 45));
        for (int i = 0; i < 140; ++i) {
            // The second argument separates the draws for one leaf: 1 and 2 place it, 3 sets its
            // radius and 4 its shade.
            const float x = Hash01(static_cast<std::uint32_t>(i), 1, 9) * 128,
                        y = Hash01(static_cast<std::uint32_t>(i), 2, 9) * 128;
            p.Disc(x, y, 3 + Hash01(static_cast<std::uint32_t>(i), 3, 9) * 5,
                   Mix(Rgb(35, 85, 35), Rgb(110, 170, 60), Hash01(static_cast<std::uint32_t>(i), 4, 9)));
        }
        return p.ToTexture("foliage");
    });
}

TexturePtr BarkTexture() {
    return Cached("bark", [] {
        Painter p(64, 64, Rgb(100, 72, 48));
        for (int x = 0; x < 64; x += 6) p.FillRect(static_cast<float>(x), 0, 2, 64, Rgb(70, 50, 32));
        p.Noise(0.15f, 3, 10);
        return p.ToTexture("bark");
    });
}

TexturePtr SeatFabricTexture() {
    return Cached("seat", [] {
        Painter p(64, 64, Rgb(40, 60, 130));
        // Eight stripes 8 pixels apart fill the 64 pixels, so the spacing holds across repeats.
        for (int i = 0; i < 8; ++i) p.FillRect(0, static_cast<float>(i) * 8, 64, 2, Rgb(60, 90, 170));
        p.Noise(0.08f, 2, 12);
        return p.ToTexture("seat fabric");
    });
}

TexturePtr TreeSpriteAtlas() {
    return Cached("tree sprites", [] {
        Painter p(256, 256);
        const Color trunk = Rgb(95, 68, 45), dark = Rgb(35, 85, 35), light = Rgb(100, 165, 60);
        // Scatters n discs in a crown around (cx, cy), slightly flattened in height. A different
        // salt gives a different arrangement.
        auto leaves = [&](float cx, float cy, float r, std::uint32_t salt, int n) {
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::uint32_t>(i);
                // The square root spreads the discs evenly over the area; without it they would
                // crowd the centre. A draw of 0.25 lands at half the radius, which encloses a
                // quarter of the circle.
                const float a = Hash01(k, 1, salt) * 2 * kPi, d = std::sqrt(Hash01(k, 2, salt)) * r;
                p.Disc(cx + std::cos(a) * d, cy + std::sin(a) * d * 0.85f, 5 + Hash01(k, 3, salt) * 6,
                       Mix(dark, light, Hash01(k, 4, salt)));
            }
        };
        // Round tree (cell 0, 0).
        p.FillRect(58, 70, 12, 58, trunk);
        // Drawn after the trunk so that the leaves hide its upper end.
        leaves(64, 50, 40, 21, 90);
        // Palm (cell 1, 0): a leaning trunk and drooping fronds.
        p.Line({190, 128}, {196, 28}, 8, trunk);
        for (int i = 0; i < 7; ++i) {
            // Runs from -1.3 to 1.3 radians. The middle frond ends at y = 28 and the outermost
            // near y = 41, lower in the picture, which makes the fronds droop.
            const float a = (static_cast<float>(i) / 6 - 0.5f) * 2.6f;
            p.Line({196, 26}, {196 + std::sin(a) * 52, 26 + 20 - std::cos(a) * 18}, 6,
                   Mix(dark, light, 0.5f));
        }
        // Cemara (cell 0, 1): a narrow cone.
        p.FillRect(60, 236, 8, 20, trunk);
        // Each layer is wider and lighter than the one above and overlaps its lower part; the
        // bases are 68, 80 and 92 pixels wide.
        for (int i = 0; i < 3; ++i) {
            const float y = 150 + static_cast<float>(i) * 28;
            p.Triangle({64, y - 26}, {30 - static_cast<float>(i) * 6, y + 42},
                       {98 + static_cast<float>(i) * 6, y + 42},
                       Mix(dark, light, 0.2f + 0.15f * static_cast<float>(i)));
        }
        // Bush (cell 1, 1).
        leaves(192, 210, 44, 22, 90);
        p.FillRect(128, 250, 128, 6, Color(0, 0, 0, 0));
        return p.ToTexture("tree sprites", false);
    });
}

TexturePtr SleeperTexture() {
    return Cached("sleepers", [] {
        Painter p(64, 64, Rgb(120, 115, 108));
        p.Noise(0.25f, 2, 14);
        p.FillRect(20, 4, 24, 56, Rgb(95, 70, 50));
        // The last four numbers repeat the sleeper's rectangle from the fill above; change both
        // together.
        p.Noise(0.1f, 3, 15, 20, 4, 24, 56);
        return p.ToTexture("sleepers");
    });
}

TexturePtr SignTexture(const std::string& text, Color board, Color ink) {
    // The whole text and both colours make the key: signs differing in any of them differ.
    const std::string key = fmt::format("sign:{:.3f},{:.3f},{:.3f}:{:.3f},{:.3f},{:.3f}:{}", board.x, board.y,
                                        board.z, ink.x, ink.y, ink.z, text);
    // The text comes last in the key, after a fixed number of colour fields, so colons within it
    // cannot make two keys alike.
    return Cached(key, [&] {
        Painter p(256, 64, board);
        p.StrokeRoundRect(2, 2, 252, 60, 6, 3, ink);
        // Shrinks in half steps until the text fits 236 pixels, 10 short of the board at each
        // side. A text 300 wide at scale 5 would measure 240 at 4 and settle at 3.5 with 210.
        // Scale 1 is the floor, even for a text that is still too wide.
        float scale = 5;
        while (scale > 1 && Painter::TextWidth(text, scale) > 236) scale -= 0.5f;
        p.Text(128 - Painter::TextWidth(text, scale) / 2, 32 - 3.5f * scale, text, scale, ink);
        return p.ToTexture("sign " + text, false);
    });
}

TexturePtr FacadeTexture(BuildingStyle style, int variant) {
    // The remainder of a negative number is negative in C++, hence the second step: with four
    // variants, -1 becomes 3. The result indexes tables of four entries below, so kFacadeVariants
    // must not exceed four.
    variant = ((variant % kFacadeVariants) + kFacadeVariants) % kFacadeVariants;
    // The dash keeps the two numbers apart; without it, style 1 with variant 11 would share a key
    // with style 11 and variant 1.
    const std::string key =
        "facade" + std::to_string(static_cast<int>(style)) + "-" + std::to_string(variant);
    return Cached(key, [style, variant] {
        // 256 x 256: the top half is one bay of an upper floor, the bottom half one bay of the
        // ground floor; both tile horizontally.
        Painter p(256, 256);
        const auto v = static_cast<std::uint32_t>(variant);
        const Color walls[4] = {Rgb(232, 220, 190), Rgb(190, 215, 190), Rgb(235, 200, 200),
                                Rgb(200, 210, 230)};
        const Color wall = walls[variant];
        const Color frame = Rgb(90, 70, 50), glass = Rgb(60, 90, 110);
        switch (style) {
            case BuildingStyle::Shophouse: {
                p.FillRect(0, 0, 256, 128, wall);
                p.FillRect(0, 118, 256, 10, Mix(wall, Color(0, 0, 0, 1), 0.25f));
                for (int i = 0; i < 2; ++i) {
                    // Windows start at 36 and 146 and the second glass ends at 220, leaving 36
                    // pixels at either edge, so bays repeat evenly.
                    const float x = 36 + static_cast<float>(i) * 110;
                    p.FillRect(x - 4, 26, 82, 74, frame);
                    p.FillRect(x, 30, 74, 66, glass);
                    p.FillRect(x + 35, 30, 4, 66, frame);
                    p.VerticalGradient(x, 30, 74, 30, Color(1, 1, 1, 0.25f), Color(1, 1, 1, 0));
                }
                const Color boards[4] = {Rgb(200, 40, 40), Rgb(30, 120, 200), Rgb(240, 190, 30),
                                         Rgb(40, 150, 80)};
                p.FillRect(0, 128, 256, 128, Mix(wall, Color(0, 0, 0, 1), 0.1f));
                // The board's colour and its word share the variant as index, so they change as a
                // pair.
                p.FillRect(8, 132, 240, 30, boards[variant]);
                const char* names[4] = {"TOKO", "WARUNG", "BENGKEL", "APOTEK"};
                p.Text(128 - Painter::TextWidth(names[variant], 3) / 2, 137, names[variant], 3, Color(1));
                p.FillRect(14, 168, 228, 88, Rgb(150, 150, 150));
                for (int y = 170; y < 256; y += 6)
                    p.FillRect(14, static_cast<float>(y), 228, 2, Rgb(110, 110, 110));
                break;
            }
            case BuildingStyle::Office: {
                const Color tint[4] = {Rgb(70, 110, 150), Rgb(60, 130, 130), Rgb(110, 120, 140),
                                       Rgb(80, 90, 120)};
                p.VerticalGradient(0, 0, 256, 128, Mix(tint[variant], Color(1), 0.35f), tint[variant]);
                // The posts at 0 and 256 straddle the edges, and their halves join into one
                // 6-pixel post where two bays meet. That is why the loop includes 256.
                for (int x = 0; x <= 256; x += 64)
                    p.FillRect(static_cast<float>(x) - 3, 0, 6, 128, Rgb(200, 205, 210));
                p.FillRect(0, 0, 256, 8, Rgb(200, 205, 210));
                p.FillRect(0, 120, 256, 8, Rgb(200, 205, 210));
                p.FillRect(0, 128, 256, 128, Rgb(190, 195, 200));
                p.FillRect(20, 150, 216, 106, Mix(tint[variant], Color(0, 0, 0, 1), 0.3f));
                p.FillRect(126, 150, 4, 106, Rgb(190, 195, 200));
                break;
            }
            case BuildingStyle::House: {
                p.FillRect(0, 0, 256, 256, wall);
                // Frame, glass and bar must be painted in this order; the frame is a filled
                // rectangle, and the smaller glass leaves 6 pixels of it showing.
                p.FillRect(70, 30, 116, 70, frame);
                p.FillRect(76, 36, 104, 58, glass);
                p.FillRect(126, 36, 4, 58, frame);
                p.FillRect(0, 128, 256, 128, wall);
                p.FillRect(30, 150, 64, 106, Rgb(120, 80, 50));
                p.Disc(82, 206, 3, Rgb(220, 200, 80));
                p.FillRect(136, 160, 90, 60, frame);
                p.FillRect(141, 165, 80, 50, glass);
                p.FillRect(0, 244, 256, 12, Rgb(130, 120, 110));
                break;
            }
            case BuildingStyle::Market: {
                p.FillRect(0, 0, 256, 128, Rgb(200, 195, 185));
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 8; ++x)
                        p.FillRect(8 + static_cast<float>(x) * 31, 14 + static_cast<float>(y) * 26, 22, 16,
                                   Rgb(90, 85, 80));
                p.FillRect(0, 128, 256, 128, Rgb(120, 110, 100));
                const Color awning[4] = {Rgb(220, 60, 50), Rgb(40, 120, 210), Rgb(60, 170, 70),
                                         Rgb(240, 170, 30)};
                // i / 2 gives two neighbouring coloured stripes the same colour, and the variant
                // turns the sequence: variant 3 at i = 2 gives (3 + 1) % 4 = 0, the first colour.
                // The next loop fills the gaps with off-white.
                for (int i = 0; i < 8; ++i)
                    p.FillRect(static_cast<float>(i) * 32, 128, 16, 34, awning[(variant + i / 2) % 4]);
                for (int i = 0; i < 8; ++i)
                    p.FillRect(static_cast<float>(i) * 32 + 16, 128, 16, 34, Rgb(245, 245, 240));
                // The variant enters the hash, so each stall shows its own mix of orange and
                // green.
                for (int i = 0; i < 12; ++i)
                    p.Disc(20 + static_cast<float>(i) * 20, 230, 8,
                           Mix(Rgb(230, 120, 30), Rgb(90, 170, 40),
                               Hash01(static_cast<std::uint32_t>(i), v, 13)));
                break;
            }
            case BuildingStyle::Mosque: {
                // The variant changes no shape or colour in this style, only the noise at the end.
                const Color white = Rgb(245, 242, 232), green = Rgb(30, 120, 70);
                p.FillRect(0, 0, 256, 256, white);
                for (int i = 0; i < 2; ++i) {
                    const float x = 48 + static_cast<float>(i) * 110;
                    p.FillRect(x, 40, 50, 60, green);
                    // A disc as wide as the rectangle, centred on its top edge, makes the round
                    // arch. The smaller glass pair repeats this and leaves a 5-pixel green border
                    // at the sides.
                    p.Disc(x + 25, 40, 25, green);
                    p.FillRect(x + 5, 42, 40, 56, glass);
                    p.Disc(x + 25, 42, 20, glass);
                }
                p.FillRect(0, 118, 256, 8, green);
                for (int i = 0; i < 2; ++i) {
                    const float x = 40 + static_cast<float>(i) * 120;
                    p.FillRect(x, 170, 60, 86, Rgb(60, 45, 35));
                    p.Disc(x + 30, 170, 30, Rgb(60, 45, 35));
                }
                break;
            }
        }
        // Shared by all styles and laid on last, so it covers the whole picture. Steps of 7 per
        // style leave room for the variants: style 1 with variant 2 gives 29, which no other pair
        // reaches with four variants.
        p.Noise(0.05f, 5, 20 + v + static_cast<std::uint32_t>(style) * 7);
        return p.ToTexture("facade");
    });
}

Color SkinTone(int i) {
    const Color tones[kSkinTones] = {Rgb(233, 196, 160), Rgb(205, 160, 120), Rgb(176, 128, 90),
                                     Rgb(140, 96, 64), Rgb(112, 76, 52)};
    // Wraps in both directions: -1 picks the last tone and kSkinTones the first again.
    return tones[((i % kSkinTones) + kSkinTones) % kSkinTones];
}

Color ClothingColor(int i) {
    // The constant sets the table's size; raising it without adding colours would leave default
    // entries at the end.
    const Color c[kClothingColors] = {Rgb(200, 50, 50),  Rgb(40, 90, 180),   Rgb(240, 240, 235),
                                      Rgb(50, 140, 80),  Rgb(240, 190, 40),  Rgb(120, 60, 150),
                                      Rgb(30, 30, 35),   Rgb(230, 120, 160), Rgb(100, 160, 210),
                                      Rgb(150, 100, 60), Rgb(240, 130, 40),  Rgb(90, 90, 95)};
    return c[((i % kClothingColors) + kClothingColors) % kClothingColors];
}

}  // namespace models
