/*
 * Checks scene helpers through the calls and events that drive them. The quality and tree tests
 * raise a UIManager event and read which objects are active; the label test steps the world and
 * reads the text; the last two count debug lines and engine callbacks frame by frame. Where a
 * component acts on being enabled, its object is kept inactive until its fields or handlers are
 * set.
 */
#include <string>

#include "core/easy_save_manager.h"
#include "hud/ui_manager.h"
#include "testkit/testkit.h"
#include "world/misc_manager.h"
#include "world/quality_manager.h"
#include "world/visibility_switches.h"

namespace {

class QualityTest : public testkit::WorldTest {
  protected:
    // The object stays inactive until its groups are set, because enabling it applies the saved
    // level to them at once. The low-only group starts hidden, so an L later shows that the
    // manager switched it on.
    QualityManager* MakeManager() {
        auto* o = world().CreateObject("Quality");
        o->SetActive(false);
        auto* q = o->AddComponent<QualityManager>();
        q->mediumObjectContainer = {medium = world().CreateObject("Medium")};
        q->highObjectContainer = {high = world().CreateObject("High")};
        q->lowOnly = {low = world().CreateObject("LowOnly")};
        low->SetActive(false);
        o->SetActive(true);
        return q;
    }
    std::string Shown() const {
        return std::string(low->activeSelf() ? "L" : "-") + (medium->activeSelf() ? "M" : "-") +
               (high->activeSelf() ? "H" : "-");
    }
    engine::GameObject *low = nullptr, *medium = nullptr, *high = nullptr;
};

TEST_F(QualityTest, LevelsSwitchTheirGroups) {
    MakeManager();
    EXPECT_EQ(Shown(), "-M-") << "never chosen: level 1";
    // The cases run in order on one manager, so each starts from the last: 2 gives -MH at first,
    // but LMH after 0 has turned the low-only group on. Level 5 acts as 0 does.
    struct Case {
        int level;
        const char* shown;
    };
    // The low-only group stays as it was at levels 1 and 2.
    for (const Case& c : {Case{2, "-MH"}, Case{1, "-M-"}, Case{0, "L--"}, Case{2, "LMH"}, Case{5, "L--"}}) {
        UIManager::OnQualitySet.Raise(c.level);
        EXPECT_EQ(Shown(), c.shown) << "level " << c.level;
    }
}

TEST_F(QualityTest, TheSavedLevelAppliesWhenEnabled) {
    // Saved before the manager exists, since the level is read when it is enabled.
    EasySaveManager::Quality(2);
    MakeManager();
    EXPECT_EQ(Shown(), "-MH");
}

TEST_F(QualityTest, TwoPressesOfTheTreeButtonBringTheTreesBack) {
    auto* holder = world().CreateObject("Scenery");
    auto* trees = world().CreateObject("Trees", holder);
    // The component sits on the parent, so hiding the trees leaves its own object active for the
    // second press.
    holder->AddComponent<TreeContainer>()->container = trees;
    UIManager::OnTreeToggle.Raise();
    EXPECT_FALSE(trees->activeSelf());
    UIManager::OnTreeToggle.Raise();
    EXPECT_TRUE(trees->activeSelf());
}

TEST_F(QualityTest, TheFrameRateLabelUpdatesFourTimesASecond) {
    auto* o = world().CreateObject("Misc");
    auto* misc = o->AddComponent<MiscManager>();
    misc->isFPS = true;
    misc->fpsLabel = world().CreateObject("Label")->AddComponent<engine::Text>();
    int changes = 0;
    std::string last;
    for (int i = 0; i < 60; ++i) {
        world().Step(1.0f / 30);
        if (misc->fpsLabel->text != last) {
            ++changes;
            last = misc->fpsLabel->text;
        }
    }
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, 8) << "about four label updates a second for two seconds";
    EXPECT_EQ(last.rfind("FPS: ", 0), 0u) << last;
    EXPECT_NEAR(std::stof(last.substr(5)), 30.0f, 1.0f) << last;
    EXPECT_EQ(last.size(), std::string("FPS: 30.00").size()) << "two decimals";
}

TEST_F(QualityTest, DebugRaysShowForOneFrameAndOnlyWithAManager) {
    MiscManager::DrawRay({0, 0, 0}, {0, 0, 5}, engine::Color(1));  // none: nothing happens
    auto* misc = world().CreateObject("Misc")->AddComponent<MiscManager>();
    MiscManager::DrawRay({0, 0, 0}, {0, 0, 5}, engine::Color(1));
    EXPECT_TRUE(world().FindObjectsOfType<engine::LineRenderer>().empty()) << "isDebug is off";
    misc->isDebug = true;
    // The second argument is an offset, not an end point: {0, 1, 0} plus {0, 0, 5} ends at {0, 1,
    // 5}.
    MiscManager::DrawRay({0, 1, 0}, {0, 0, 5}, engine::Color(1, 0, 0, 1));
    world().Step(1.0f / 60);
    auto lines = world().FindObjectsOfType<engine::LineRenderer>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->points.back(), engine::Vec3(0, 1, 5));
    world().Step(1.0f / 60);  // not drawn again
    EXPECT_TRUE(world().FindObjectsOfType<engine::LineRenderer>().empty());
}

TEST_F(QualityTest, EngineMomentsBecomeSceneEvents) {
    int visible = 0, invisible = 0, enabled = 0, disabled = 0;
    auto* camObj = world().CreateObject("Camera");
    camObj->AddComponent<engine::Camera>();
    auto* thing = world().CreateObject("Thing");
    // Kept inactive while the components are added, so the handlers are bound before the first
    // enable and this first switch-off is not counted as a disable.
    thing->SetActive(false);
    thing->localPosition = {0, 0, 10};
    thing->AddComponent<engine::MeshRenderer>();
    auto* v = thing->AddComponent<VisibilityBehaviour>();
    v->OnVisible.AddBound([&] { ++visible; });
    v->OnInvisible.AddBound([&] { ++invisible; });
    thing->AddComponent<EnabledBehaviour>()->onEnabled.AddBound([&] { ++enabled; });
    thing->AddComponent<DisabledBehaviour>()->onDisabled.AddBound([&] { ++disabled; });
    thing->SetActive(true);
    world().Step(1.0f / 60);
    EXPECT_EQ(visible, 1);
    thing->SetPosition({0, 0, -10});  // behind the camera
    world().Step(1.0f / 60);
    EXPECT_EQ(invisible, 1);
    thing->AddComponent<DisablingObject>()->Disable();
    EXPECT_FALSE(thing->activeSelf());
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(disabled, 1);
}

}  // namespace
