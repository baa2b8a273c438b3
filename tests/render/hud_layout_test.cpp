// Where interface objects land on the screen and which control a pointer reaches (no GL needed).
#include "render/hud_layout.h"

#include "render/font_atlas.h"
#include "render/sprite_atlas.h"
#include "testkit/testkit.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Gives each test a fresh world and walker, with helpers to place rectangles and to ask what lies
// under a point.
class HudLayoutTest : public testkit::WorldTest {
  protected:
    // Makes a child of parent with a RectTransform. The anchors are fractions of the parent's
    // rectangle, and size is added to the span between them, so with equal anchors it is the size
    // itself. The Image is what gives pointers something to hit.
    GameObject* Node(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                     Vec2 size, bool image = true) {
        GameObject* o = world().CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        if (image) o->AddComponent<engine::Image>();
        return o;
    }
    // The default window is the size at which one interface unit is one pixel, so points can be
    // written in layout units.
    render::HudHit Hit(Vec2 p, int w = 1280, int h = 720) {
        return render::HitTest(walker_, world(), w, h, p);
    }
    render::HudWalker walker_;
};

// Compares two computations of the same rectangles, the walker's and RectTransform::ScreenRect,
// instead of fixed numbers. A change to the scaling or anchoring rules in one must be made in the
// other too.
TEST_F(HudLayoutTest, RectanglesMatchTheEngineForEveryWindowSize) {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = Node(canvas, "Panel", {1, 0}, {1, 0}, {-200, 150}, {300, 200});
    // Stretched over the panel with a negative size: 300 x 200 less 20 each way leaves 280 x 180
    // units.
    GameObject* stretched = Node(panel, "Stretched", {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    // An object without a RectTransform in the middle of the chain: both computations must carry
    // the child's parent rectangle across it alike.
    GameObject* plain = world().CreateObject("NoRect", stretched);
    GameObject* child = Node(plain, "Child", {0.5f, 1}, {0.5f, 1}, {10, -30}, {60, 40});
    // The first three windows share one shape and differ only in scale. In the tall and the very
    // wide one the width and height ratios disagree (800 / 1280 = 0.625 but 1280 / 720 = 1.78), so
    // the choice of scale matters.
    const struct { int w, h; } sizes[] = {{1280, 720}, {640, 360}, {1920, 1080}, {800, 1280}, {3000, 600}};
    for (const auto& s : sizes) {
        std::vector<std::pair<const GameObject*, engine::Rect>> seen;
        walker_.Walk(world(), s.w, s.h,
                     [&](const render::HudNode& n) { seen.emplace_back(n.object, n.rect); });
        for (GameObject* o : {panel, stretched, child}) {
            const engine::Rect want = o->GetComponent<engine::RectTransform>()->ScreenRect(s.w, s.h);
            auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == o; });
            // Stops before the iterator is read if the walk did not visit the object.
            ASSERT_NE(it, seen.end());
            EXPECT_NEAR(it->second.x, want.x, 1e-3) << o->name << " at " << s.w << "x" << s.h;
            EXPECT_NEAR(it->second.y, want.y, 1e-3);
            EXPECT_NEAR(it->second.width, want.width, 1e-3);
            EXPECT_NEAR(it->second.height, want.height, 1e-3);
        }
    }
}

// A negative local scale mirrors what is drawn below it (the gear arrow turns over in reverse);
// two mirrorings on one axis cancel.
TEST_F(HudLayoutTest, NegativeScaleMirrorsTheSubtree) {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* arrow = Node(canvas, "Arrow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    GameObject* tip = Node(arrow, "Tip", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    const struct {
        engine::Vec3 arrowScale, tipScale;
        // On each axis the tip's flag is the exclusive or of the two signs. In the third row the
        // arrow mirrors x and the tip mirrors y, so the tip ends up with both; in the last row
        // both mirror y, and the tip is upright again.
        bool arrowX, arrowY, tipX, tipY;
    } cases[] = {
        {{1, 1, 1}, {1, 1, 1}, false, false, false, false},
        {{1, -1, 1}, {1, 1, 1}, false, true, false, true},
        {{-1, 1, 1}, {1, -1, 1}, true, false, true, true},
        {{1, -1, 1}, {1, -1, 1}, false, true, false, false},
    };
    for (const auto& c : cases) {
        // Both scales are set anew on each pass, so no mirroring carries over from the row before.
        arrow->localScale = c.arrowScale;
        tip->localScale = c.tipScale;
        render::HudNode seenArrow{}, seenTip{};
        walker_.Walk(world(), 1280, 720, [&](const render::HudNode& n) {
            if (n.object == arrow) seenArrow = n;
            if (n.object == tip) seenTip = n;
        });
        EXPECT_EQ(seenArrow.flipX, c.arrowX);
        EXPECT_EQ(seenArrow.flipY, c.arrowY);
        EXPECT_EQ(seenTip.flipX, c.tipX);
        EXPECT_EQ(seenTip.flipY, c.tipY);
    }
}

// Works along the middle row of the window. The button spans x 540 to 740, its icon 560 to 620 and
// the cover 690 to 750, so x = 640 meets the button alone, 590 the icon on it, and 720 the cover
// lying over it. The later steps change one property at a time and build on the state left by
// those before.
TEST_F(HudLayoutTest, APointerReachesTheTopmostPictureAndItsControl) {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* button = Node(canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* b = button->AddComponent<engine::Button>();
    GameObject* icon = Node(button, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 0}, {60, 60});
    GameObject* cover = Node(canvas, "Cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 0}, {60, 60});  // drawn later
    const Vec2 centre{640, 360};
    EXPECT_EQ(Hit(centre).control, b);
    EXPECT_EQ(Hit(centre - Vec2(50, 0)).object, icon);
    EXPECT_EQ(Hit(centre - Vec2(50, 0)).control, b);  // the icon belongs to the button
    EXPECT_EQ(Hit(centre + Vec2(80, 0)).object, cover);
    EXPECT_EQ(Hit(centre + Vec2(80, 0)).control, nullptr);  // covered: the button is not reached
    // The canvas has no picture of its own, so an empty corner hits nothing.
    EXPECT_EQ(Hit({5, 5}).object, nullptr);

    // A group that lets raycasts through makes its pictures transparent to pointers.
    cover->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // With the cover let through, the same point falls on the button beneath.
    EXPECT_EQ(Hit(centre + Vec2(80, 0)).control, b);
    // A picture that is no raycast target, or hidden, is not hit.
    cover->GetComponent<engine::CanvasGroup>()->blocksRaycasts = true;
    // Blocking was switched back on first, so this flag alone must let the pointer through.
    cover->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(Hit(centre + Vec2(80, 0)).control, b);
    button->SetActive(false);
    // The cover is still no raycast target, and hiding the button hides its icon too, so nothing
    // is left to hit.
    EXPECT_EQ(Hit(centre).object, nullptr);
    // The scale follows the window: half the size, half the rectangle.
    button->SetActive(true);
    // At half size the button is 100 pixels wide around x = 320 and ends at 370: 365 is inside and
    // 375 outside. The cover would span 345 to 375 here, so this relies on its raycastTarget still
    // being off.
    EXPECT_EQ(Hit({320 + 45, 180}, 640, 360).control, b);
    EXPECT_EQ(Hit({320 + 55, 180}, 640, 360).control, nullptr);
}

// Checks decoding on its own first, then glyphs and widths from the default font, which depend on
// it.
TEST(FontAtlas, DecodesUtf8AndHasLatinIndonesianAndChineseGlyphs) {
    const struct {
        const char* text;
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
        // The call advances i by the bytes it consumed, at least one even for a bad byte, or the
        // loop would not end. For E9 87 91 it moves i from 0 to 3 and returns 0x91D1.
        for (std::size_t i = 0; i < s.size();) got.push_back(render::FontAtlas::NextCodepoint(s, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
    render::FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(render::FontAtlas::kDefaultFont, &error)) << error;
    for (const char* text : {"Halte berikutnya", "\xE9\x87\x91\xE5\xB8\x81"}) {
        const std::string_view s = text;
        for (std::size_t i = 0; i < s.size();) {
            const std::uint32_t cp = render::FontAtlas::NextCodepoint(s, i);
            const render::Glyph& g = font.Get(cp);
            EXPECT_GT(g.advance, 0) << cp;
            // Spaces have an advance but nothing to draw, so only the other characters need a
            // width.
            if (cp != ' ') {
                EXPECT_GT(g.w, 0) << cp;
            }
        }
    }
    // Twice the size, twice the width.
    EXPECT_NEAR(font.Measure("Pasar Baru", 40), 2 * font.Measure("Pasar Baru", 20), 1e-3);
    // The letters were all made by the calls above, so a new size must find them ready: the count
    // does not depend on the size asked for.
    const std::size_t before = font.glyphCount();
    font.Measure("Pasar Baru", 30);
    EXPECT_EQ(font.glyphCount(), before);  // glyphs are made once
    EXPECT_FALSE(font.Load("/no/such/font.ttf", &error));
}

// A picture passes only if its name is found and its cell holds real paint, which catches a name
// added without its drawing.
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
        // Stops here on a missing name, because s is dereferenced next.
        ASSERT_NE(s, nullptr) << n;
        // Some texel of the cell is painted.
        const int x0 = static_cast<int>(s->u0 * render::SpriteAtlas::kSize);
        const int y0 = static_cast<int>(s->v0 * render::SpriteAtlas::kSize);
        int painted = 0;
        // Counts texels of the cell whose alpha, the fourth byte, is above 128. More than 100 are
        // required, so a few stray texels do not pass for a picture.
        for (int y = y0; y < y0 + render::SpriteAtlas::kCell; ++y)
            for (int x = x0; x < x0 + render::SpriteAtlas::kCell; ++x)
                painted += px[static_cast<std::size_t>((y * render::SpriteAtlas::kSize + x) * 4 + 3)] > 128;
        EXPECT_GT(painted, 100) << n;
    }
    // Unknown and empty names give a null pointer rather than a substitute sprite, so callers must
    // test the result.
    EXPECT_EQ(atlas.Find("no_such_picture"), nullptr);
    EXPECT_EQ(atlas.Find(""), nullptr);
}

}  // namespace
