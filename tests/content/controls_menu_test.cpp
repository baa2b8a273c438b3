// The controls screen: rows from the bindings, waiting for a key or a button, Esc, defaults.
#include "content/hud/controls_menu.h"

#include <map>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace {

using content::hud::ControlsMenu;

// Two actions with a key and a button each; "bad" names are refused like unknown keys.
class FakeBindings : public content::hud::BindingsSource {
  public:
    std::map<std::pair<int, bool>, std::string> bound{
        {{0, false}, "f"}, {{0, true}, "pad_a"}, {{1, false}, "h"}, {{1, true}, "pad_b"}};
    std::vector<std::string> calls;
    int ActionCount() const override { return 2; }
    std::string ActionName(int a) const override { return a == 0 ? "Door" : "Horn"; }
    std::string Bound(int a, bool pad) const override { return bound.at({a, pad}); }
    bool Bind(int a, std::string_view name, bool pad) override {
        calls.push_back(std::string(name));
        if (name == "bad") return false;
        bound[{a, pad}] = std::string(name);
        return true;
    }
    void ResetToDefaults() override { calls.push_back("reset"); }
};

class ControlsMenuTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().SetService<content::hud::BindingsSource>(&source);
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        menu = content::hud::BuildControlsPanel(world(), canvas);
        Frames(1);
    }
    void TearDown() override {
        world().SetService<content::hud::BindingsSource>(nullptr);
        WorldTest::TearDown();
    }
    FakeBindings source;
    engine::GameObject* canvas = nullptr;
    ControlsMenu* menu = nullptr;
};

TEST_F(ControlsMenuTest, ChoosingAnActionWaitsForItsKindAndBindsTheNextPress) {
    ASSERT_EQ(menu->rows.size(), 2u);
    EXPECT_FALSE(menu->panel->activeSelf());
    menu->Open();
    EXPECT_TRUE(menu->panel->activeSelf());
    EXPECT_EQ(menu->rows[1].keys->text, "h");
    EXPECT_EQ(menu->rows[1].pad->text, "B") << "buttons show the names printed on controllers";

    menu->BeginRebind(2 * 1);  // the horn's key
    EXPECT_EQ(ControlsMenu::Listening(), menu);
    menu->Assign("pad_x", true);  // a button while a key is awaited: ignored
    EXPECT_TRUE(source.calls.empty());
    menu->Assign("g", false);
    EXPECT_EQ(source.calls, std::vector<std::string>{"g"});
    EXPECT_EQ(menu->rows[1].keys->text, "g");
    EXPECT_EQ(ControlsMenu::Listening(), nullptr) << "one press binds one key";

    menu->BeginRebind(2 * 0 + 1);  // the door's button
    menu->Assign("pad_y", true);
    EXPECT_EQ(menu->rows[0].pad->text, "Y");

    // Esc cancels the wait and binds nothing; a refused name leaves the binding as it was.
    menu->BeginRebind(0);
    menu->Assign("escape", false);
    EXPECT_EQ(ControlsMenu::Listening(), nullptr);
    menu->BeginRebind(0);
    menu->Assign("bad", false);
    EXPECT_EQ(menu->rows[0].keys->text, "f");
    EXPECT_EQ(source.calls.back(), "bad");

    // Closing (or hiding the panel) while waiting stops the wait.
    menu->BeginRebind(0);
    menu->Close();
    EXPECT_EQ(ControlsMenu::Listening(), nullptr);
    EXPECT_FALSE(menu->panel->activeSelf());
    menu->ResetDefaults();
    EXPECT_EQ(source.calls.back(), "reset");
}

TEST_F(ControlsMenuTest, WithoutABindingsSourceThePanelHasNoRows) {
    world().SetService<content::hud::BindingsSource>(nullptr);
    ControlsMenu* bare = content::hud::BuildControlsPanel(world(), canvas);
    EXPECT_TRUE(bare->rows.empty());
    bare->BeginRebind(0);
    EXPECT_EQ(ControlsMenu::Listening(), nullptr);
}

}  // namespace
