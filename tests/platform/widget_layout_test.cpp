// Where interface objects land on the screen and which control a pointer reaches.
#include "platform/engine/widget_layout.h"

#include "testkit/testkit.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Builds small interface trees under a canvas and questions them in two ways: by walking the
// nodes, or by asking what lies under a point. One walker serves every call in a test, so results
// for one window size must not leak into the next.
class WidgetLayoutTest : public testkit::WorldTest {
  protected:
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
    // The point is in window pixels, so a test that changes the window size has to scale its point
    // as well.
    engine::WidgetHit Hit(Vec2 p, int w = 1280, int h = 720) {
        return engine::HitTest(walker_, world(), w, h, p);
    }
    engine::WidgetWalker walker_;
};

// The walker and RectTransform::ScreenRect work out the same rectangles separately, and this test
// holds them together. If one changes its anchor or scale rules, the other has to follow.
TEST_F(WidgetLayoutTest, RectanglesMatchTheEngineForEveryWindowSize) {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = Node(canvas, "Panel", {1, 0}, {1, 0}, {-200, 150}, {300, 200});
    // Anchored to its parent's full area with a size of -20, this one is 20 units smaller each
    // way: 280 by 180 inside the 300 by 200 panel.
    GameObject* stretched = Node(panel, "Stretched", {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    // An object without a rectangle sits in the middle of the chain, so both calculations must
    // agree on what the child below it is anchored to.
    GameObject* plain = world().CreateObject("NoRect", stretched);
    GameObject* child = Node(plain, "Child", {0.5f, 1}, {0.5f, 1}, {10, -30}, {60, 40});
    const struct { int w, h; } sizes[] = {{1280, 720}, {640, 360}, {1920, 1080}, {800, 1280}, {3000, 600}};
    for (const auto& s : sizes) {
        std::vector<std::pair<const GameObject*, engine::Rect>> seen;
        walker_.Walk(world(), s.w, s.h,
                     [&](const engine::WidgetNode& n) { seen.emplace_back(n.object, n.rect); });
        for (GameObject* o : {panel, stretched, child}) {
            const engine::Rect want = o->GetComponent<engine::RectTransform>()->ScreenRect(s.w, s.h);
            auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == o; });
            // This stops the test before the iterator is read if the walk missed the object.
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
TEST_F(WidgetLayoutTest, NegativeScaleMirrorsTheSubtree) {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* arrow = Node(canvas, "Arrow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    GameObject* tip = Node(arrow, "Tip", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // The flip of a node combines the signs along its path. In the third row the arrow mirrors x
    // and the tip mirrors y, so the tip ends up mirrored on both axes while the arrow is mirrored
    // on x only.
    const struct {
        engine::Vec3 arrowScale, tipScale;
        bool arrowX, arrowY, tipX, tipY;
    } cases[] = {
        {{1, 1, 1}, {1, 1, 1}, false, false, false, false},
        {{1, -1, 1}, {1, 1, 1}, false, true, false, true},
        {{-1, 1, 1}, {1, -1, 1}, true, false, true, true},
        {{1, -1, 1}, {1, -1, 1}, false, true, false, false},
    };
    for (const auto& c : cases) {
        arrow->localScale = c.arrowScale;
        tip->localScale = c.tipScale;
        // Fresh nodes for each row keep the flags of an earlier walk from being read again.
        engine::WidgetNode seenArrow{}, seenTip{};
        walker_.Walk(world(), 1280, 720, [&](const engine::WidgetNode& n) {
            if (n.object == arrow) seenArrow = n;
            if (n.object == tip) seenTip = n;
        });
        EXPECT_EQ(seenArrow.flipX, c.arrowX);
        EXPECT_EQ(seenArrow.flipY, c.arrowY);
        EXPECT_EQ(seenTip.flipX, c.tipX);
        EXPECT_EQ(seenTip.flipY, c.tipY);
    }
}

TEST_F(WidgetLayoutTest, APointerReachesTheTopmostPictureAndItsControl) {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // At 1280 by 720 the button covers x 540 to 740, the icon 560 to 620 and the cover 690 to 750.
    // The point at 720 is therefore on both the cover and the button, and the one at 590 on both
    // the icon and the button.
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
    // The canvas fills the window but has no picture, so an empty corner hits nothing.
    EXPECT_EQ(Hit({5, 5}).object, nullptr);

    // A group that lets raycasts through makes its pictures transparent to pointers.
    cover->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Hit(centre + Vec2(80, 0)).control, b);
    // A picture that is no raycast target, or hidden, is not hit.
    cover->GetComponent<engine::CanvasGroup>()->blocksRaycasts = true;
    // The group blocks raycasts again at this point, so only the picture's own flag can let the
    // pointer through.
    cover->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(Hit(centre + Vec2(80, 0)).control, b);
    // Hiding the button takes its child icon along, which leaves nothing to hit at the centre.
    button->SetActive(false);
    EXPECT_EQ(Hit(centre).object, nullptr);
    // The scale follows the window: half the size, half the rectangle.
    button->SetActive(true);
    // The button now spans 270 to 370, so 365 is inside and 375 outside. The cover also lies over
    // 365, but it is still no raycast target and lets the pointer pass.
    EXPECT_EQ(Hit({320 + 45, 180}, 640, 360).control, b);
    EXPECT_EQ(Hit({320 + 55, 180}, 640, 360).control, nullptr);
}

}  // namespace
