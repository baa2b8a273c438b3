// The font and sprite atlases the HUD is drawn from (no GL needed).
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "render/font_atlas.h"
#include "render/sprite_atlas.h"

namespace {

// Runs the decoder over a table of byte strings first, then loads the default font and checks its
// glyphs, widths and glyph count. NextCodepoint takes the index by reference and moves it past the
// bytes it used, which is why these loops have no increment of their own and end only if it also
// advances on bad bytes.
TEST(FontAtlas, DecodesUtf8AndHasLatinIndonesianAndChineseGlyphs) {
    const struct {
        const char* text;
        // Worked case: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. The two bytes of the cut-short E9 87
        // yield a single U+FFFD, whereas FF uses up one byte only, so the x after it is still
        // read.
        std::vector<std::uint32_t> codepoints;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE9\x87\x91\xE5\xB8\x81", {0x91D1, 0x5E01}},  // 金币
        {"\xF0\x9F\x9A\x8C", {0x1F68C}},
        {"\xE9\x87", {0xFFFD}},    // cut short
        {"\xFFx", {0xFFFD, 'x'}},  // not a lead byte
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> got;
        const std::string_view s = c.text;
        for (std::size_t i = 0; i < s.size();) got.push_back(render::FontAtlas::NextCodepoint(s, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
    render::FontAtlas font;
    std::string error;
    // The glyph checks below need a loaded font, so a failure ends the test here and prints the
    // loader's message.
    ASSERT_TRUE(font.Load(render::FontAtlas::kDefaultFont, &error)) << error;
    for (const char* text : {"Halte berikutnya", "\xE9\x87\x91\xE5\xB8\x81"}) {
        const std::string_view s = text;
        for (std::size_t i = 0; i < s.size();) {
            const std::uint32_t cp = render::FontAtlas::NextCodepoint(s, i);
            const render::Glyph& g = font.Get(cp);
            EXPECT_GT(g.advance, 0) << cp;
            // A space moves the pen but has no ink, so its width is not checked.
            if (cp != ' ') {
                EXPECT_GT(g.w, 0) << cp;
            }
        }
    }
    // Twice the size, twice the width.
    EXPECT_NEAR(font.Measure("Pasar Baru", 40), 2 * font.Measure("Pasar Baru", 20), 1e-3);
    // Taken after the two calls above have met each letter; measuring at a third size must add
    // none, so one glyph serves all three sizes.
    const std::size_t before = font.glyphCount();
    font.Measure("Pasar Baru", 30);
    EXPECT_EQ(font.glyphCount(), before);  // glyphs are made once
    EXPECT_FALSE(font.Load("/no/such/font.ttf", &error));
}

// Looks up each name, turns the sprite's u0 and v0 into the texel corner of its cell and counts
// the well-covered texels there, so a name that is registered but left blank fails just as a
// missing one does.
TEST(SpriteAtlas, EveryHudPictureIsPaintedAndUnknownNamesAreNone) {
    render::SpriteAtlas atlas;
    const char* names[] = {"hud_button",
                           "hud_camera",
                           "hud_check",
                           "hud_door_open",
                           "hud_door_close",
                           "hud_hazard",
                           "hud_horn",
                           "hud_lights",
                           "hud_panel",
                           "hud_parumba",
                           "hud_pause",
                           "hud_pedal_brake",
                           "hud_pedal_gas",
                           "hud_engine_stopped",
                           "hud_engine_running",
                           "hud_share",
                           "hud_steer_left",
                           "hud_steer_right",
                           "hud_steering_wheel",
                           "hud_strobe_off",
                           "hud_strobe_on",
                           "hud_toggle",
                           "hud_trees",
                           "hud_window",
                           "hud_winker_lamp",
                           "hud_winker_left",
                           "hud_winker_right",
                           "hud_wiper",
                           "hud_eye",
                           "hud_fuel_bar",
                           "hud_gear_arrow",
                           "hud_dashboard",
                           "hud_dashboard_handle"};
    const auto& px = atlas.pixels();
    for (const char* n : names) {
        const render::Sprite* s = atlas.Find(n);
        ASSERT_NE(s, nullptr) << n;
        // Some texel of the cell is painted.
        const int x0 = static_cast<int>(s->u0 * render::SpriteAtlas::kSize);
        const int y0 = static_cast<int>(s->v0 * render::SpriteAtlas::kSize);
        int painted = 0;
        // Walks the full kCell square row by row. Texels are four bytes with alpha last, hence the
        // + 3, and the comparison adds 1 for each alpha above 128.
        for (int y = y0; y < y0 + render::SpriteAtlas::kCell; ++y)
            for (int x = x0; x < x0 + render::SpriteAtlas::kCell; ++x)
                painted += px[static_cast<std::size_t>((y * render::SpriteAtlas::kSize + x) * 4 + 3)] > 128;
        EXPECT_GT(painted, 100) << n;
    }
    EXPECT_EQ(atlas.Find("no_such_picture"), nullptr);
    EXPECT_EQ(atlas.Find(""), nullptr);
}

}  // namespace

namespace {

// Builds a w by h texture of one colour, four bytes per texel: 3 by 5 gives 60 bytes.
std::shared_ptr<const engine::Texture> Plain(int w, int h, std::array<std::uint8_t, 4> rgba) {
    auto t = std::make_shared<engine::Texture>();
    t->width = w, t->height = h;
    for (int i = 0; i < w * h; ++i) t->rgba.insert(t->rgba.end(), rgba.begin(), rgba.end());
    return t;
}

// The texel in the middle of a sprite's cell.
std::array<int, 4> Middle(const render::SpriteAtlas& a, const render::Sprite& s) {
    const int x = static_cast<int>((s.u0 + s.u1) * 0.5f * render::SpriteAtlas::kSize);
    const int y = static_cast<int>((s.v0 + s.v1) * 0.5f * render::SpriteAtlas::kSize);
    // The four bytes are copied out as ints, so the result stays valid when the atlas changes
    // later and compares directly with the expected arrays.
    const std::uint8_t* p = &a.pixels()[static_cast<std::size_t>((y * render::SpriteAtlas::kSize + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

TEST(SpriteAtlas, PicturesGoIntoFreeCellsOnceEachAndAFullAtlasSaysSo) {
    render::SpriteAtlas atlas;
    const std::size_t painted = atlas.count();
    // A copy, not the pointer, so that the position before AddPictures can be compared with the
    // one after it.
    const render::Sprite circle = *atlas.Find("circle");
    std::map<std::string, std::shared_ptr<const engine::Texture>, std::less<>> pictures{
        {"red", Plain(128, 128, {255, 0, 0, 255})},
        {"odd", Plain(3, 5, {0, 0, 255, 128})},  // smaller than a cell, and not square
        {"empty", std::make_shared<engine::Texture>()},
    };
    // Leaving out the empty texture does not count as a failure: the call still returns true.
    ASSERT_TRUE(atlas.AddPictures(pictures));
    EXPECT_EQ(atlas.count(), painted + 2);  // the empty one is left out
    EXPECT_EQ(atlas.Find("empty"), nullptr);
    EXPECT_EQ(Middle(atlas, *atlas.Find("red")), (std::array<int, 4>{255, 0, 0, 255}));
    // Scaling a single colour must not change it, and blue stays 255 at alpha 128, so colours are
    // not multiplied by alpha (that would give 128).
    EXPECT_EQ(Middle(atlas, *atlas.Find("odd")), (std::array<int, 4>{0, 0, 255, 128}));
    // Painted sprites keep their cells and pixels.
    EXPECT_EQ(atlas.Find("circle")->u0, circle.u0);
    EXPECT_EQ(Middle(atlas, circle)[3], 255);
    // A name already held is not copied again.
    pictures["red"] = Plain(4, 4, {0, 255, 0, 255});
    ASSERT_TRUE(atlas.AddPictures(pictures));
    EXPECT_EQ(Middle(atlas, *atlas.Find("red")), (std::array<int, 4>{255, 0, 0, 255}));

    std::map<std::string, std::shared_ptr<const engine::Texture>, std::less<>> many;
    for (int i = 0; i < render::SpriteAtlas::kColumns * render::SpriteAtlas::kColumns; ++i)
        many["p" + std::to_string(i)] = Plain(2, 2, {1, 2, 3, 255});
    // The kColumns squared new names come on top of the sprites already held, so they do not all
    // find a cell and the call reports false.
    EXPECT_FALSE(atlas.AddPictures(many));
    // What fitted went in; what came before is untouched.
    int fitted = 0;
    // Adds 1 for each name found. The checks below want a count strictly between none and all, so
    // a full atlas keeps the part that fitted.
    for (const auto& [name, tex] : many) fitted += atlas.Find(name) != nullptr;
    EXPECT_GT(fitted, 0);
    EXPECT_LT(fitted, static_cast<int>(many.size()));
    EXPECT_EQ(Middle(atlas, *atlas.Find("red")), (std::array<int, 4>{255, 0, 0, 255}));
}

}  // namespace
