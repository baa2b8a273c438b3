// Widgets as drawn on a black screen: rich-text colour, wrapping and alignment of labels, filled
// images, canvas-group opacity and the window scale.
#include "tests/render/gl_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    double r = 0, g = 0, b = 0;  // mean colour of the inked pixels
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// Pixels brighter than the black background (rows from the top).
Ink InkOf(const rendertest::Image& img) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * img.width + x) * 4)];
            if (p[0] + p[1] + p[2] < 90) continue;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            ++ink.count;
            ink.r += p[0], ink.g += p[1], ink.b += p[2];
        }
    if (ink.count) ink.r /= ink.count, ink.g /= ink.count, ink.b /= ink.count;
    return ink;
}

class HudDrawTest : public rendertest::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        auto* cam = world().CreateObject("Camera")->AddComponent<engine::Camera>();
        cam->backgroundColor = engine::Color(0, 0, 0, 1);
        canvas_ = world().CreateObject("Canvas");
        canvas_->AddComponent<engine::Canvas>();
    }
    // A rectangle centred on the screen (interface units; 640 x 360 shows them at half size).
    GameObject* Node(Vec2 size, Vec2 offset = Vec2(0)) {
        GameObject* o = world().CreateObject("Node", canvas_);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        return o;
    }
    engine::Text* Label(const std::string& text, Vec2 size) {
        auto* t = Node(size)->AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = 40;
        return t;
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(HudDrawTest, RichTextColoursItsRunsAndLabelsWrapAndAlign) {
    auto* t = Label("<color=#ff0000>MERAH</color>", {600, 100});
    const Ink red = InkOf(Draw());
    ASSERT_GT(red.count, 100);
    EXPECT_GT(red.r, red.g + 100);
    EXPECT_LT(std::abs((red.minX + red.maxX) / 2 - kWidth / 2), 6);  // centred

    t->text = "MERAH";
    t->alignment = engine::Text::Align::Right;
    const Ink right = InkOf(Draw());
    EXPECT_GT(right.minX, kWidth / 2);
    EXPECT_NEAR(right.r, right.g, 8);  // white (with grey edges) without the markup
    EXPECT_GT(right.g, 120);
    EXPECT_EQ(right.width(), red.width());  // the tags take no room

    // Bold draws fatter strokes; a long text in a narrow box wraps onto more lines.
    t->alignment = engine::Text::Align::Center;
    t->bold = true;
    EXPECT_GT(InkOf(Draw()).count, right.count * 1.1);
    t->bold = false;
    t->text = "Halte berikutnya Pasar Baru Terminal Kota";
    const Ink wide = InkOf(Draw());
    t->go().GetComponent<engine::RectTransform>()->sizeDelta = {260, 300};
    const Ink narrow = InkOf(Draw());
    EXPECT_GT(narrow.height(), wide.height() * 3 / 2);  // three lines instead of two
    EXPECT_LT(narrow.width(), 131);                     // 260 units at half size
    EXPECT_GT(wide.width(), 2 * narrow.width());
}

TEST_F(HudDrawTest, FilledImagesGroupOpacityAndTheWindowScale) {
    GameObject* bar = Node({400, 40});
    auto* img = bar->AddComponent<engine::Image>();
    const Ink full = InkOf(Draw());
    EXPECT_NEAR(full.width(), 200, 2);  // 400 units at half size
    EXPECT_NEAR(full.height(), 20, 2);
    img->type = engine::Image::Type::Filled;
    img->fillAmount = 0.25f;
    const Ink quarter = InkOf(Draw());
    EXPECT_NEAR(quarter.width(), 50, 2);
    EXPECT_EQ(quarter.minX, full.minX);  // filled from the left
    img->fillMethod = engine::Image::FillMethod::Vertical;
    img->fillAmount = 0.5f;
    const Ink half = InkOf(Draw());
    EXPECT_NEAR(half.height(), 10, 2);
    EXPECT_EQ(half.maxY, full.maxY);  // from the bottom
    img->fillMethod = engine::Image::FillMethod::Radial360;
    img->fillAmount = 0.5f;
    EXPECT_NEAR(InkOf(Draw()).count, full.count / 2, full.count / 10);

    // A group at zero opacity hides everything under it; at half it halves the colour.
    img->type = engine::Image::Type::Simple;
    auto* group = canvas_->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    EXPECT_EQ(InkOf(Draw()).count, 0);
    group->alpha = 0.5f;
    const Ink dim = InkOf(Draw());
    EXPECT_NEAR(dim.r, 128, 12);

    // An unknown picture name draws the plain colour; the colour tints it.
    img->sprite = "no_such_picture";
    img->color = engine::Color(0, 1, 0, 1);
    group->alpha = 1;
    const Ink green = InkOf(Draw());
    EXPECT_EQ(green.count, full.count);
    EXPECT_GT(green.g, 250);
    EXPECT_LT(green.r, 5);
}

}  // namespace
