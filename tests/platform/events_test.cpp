/*
 * Checks how handlers are added, removed and called, for the static events shared by the program,
 * for the events owned by scene objects, and for the widgets that raise them. Handlers append a
 * word to a list, so one comparison shows who ran, how often and in which order. The static-event
 * tests share one global event, which makes the reset before each test necessary.
 */
#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace {

// Writes to a list owned by the test, so several listeners can share it and show their order.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void Hit() { out->push_back(name); }
};

engine::StaticEvent<> gEvent;
std::vector<std::string> gFree;
void FreeHandler() {
    gFree.push_back("free");
}

class StaticEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        // A test ends with handlers in gEvent that point to its own local objects. They must be
        // gone before the next test raises the event.
        testkit::ResetAll();
        gFree.clear();
    }
};

}  // namespace

TEST_F(StaticEvents, AddTwiceRunsTwiceRemoveTakesOneAndUnknownRemoveIsHarmless) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    auto ha = engine::Handler<>::Bind<&Listener::Hit>(&a);
    auto hb = engine::Handler<>::Bind<&Listener::Hit>(&b);
    gEvent.Raise();  // no handlers: nothing happens
    gEvent += ha;
    gEvent += hb;
    gEvent += ha;
    gEvent += engine::Handler<>(&FreeHandler);
    gEvent.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(gFree.size(), 1u);
    out.clear();
    // The list is a, b, free, a. Removal takes the last match, leaving a before b; taking the
    // first would give b, a.
    gEvent -= ha;
    gEvent -= engine::Handler<>(&FreeHandler);
    // The handler is already gone, so this second removal finds nothing and changes nothing.
    gEvent -= engine::Handler<>(&FreeHandler);
    gEvent.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"})) << "the most recent 'a' went";
}

TEST_F(StaticEvents, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    // Static because the methods of a local struct can't use the function's ordinary variables. It
    // keeps its contents between runs, hence the clear.
    static std::vector<std::string> out;
    out.clear();
    struct Self {
        void Once() {
            out.push_back("once");
            // The handler swaps itself for Late while the event is being raised. The raise in
            // progress doesn't see Late, so "late" first appears in the second raise.
            gEvent -= engine::Handler<>::Bind<&Self::Once>(this);
            gEvent += engine::Handler<>::Bind<&Self::Late>(this);
        }
        void Late() { out.push_back("late"); }
    } self;
    gEvent += engine::Handler<>::Bind<&Self::Once>(&self);
    gEvent.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"once"}));
    gEvent.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"once", "late"}));
}

TEST_F(StaticEvents, ResetEmptiesEveryEvent) {
    gEvent += engine::Handler<>(&FreeHandler);
    engine::ResetStatics();
    gEvent.Raise();
    EXPECT_TRUE(gFree.empty());
}

TEST(SceneEvents, RemoveAllListenersKeepsTheBoundOnesWhichRunFirst) {
    engine::SceneEvent ev;
    std::vector<std::string> out;
    ev.AddListener([&] { out.push_back("runtime"); });
    // Added second but runs first. After the removal only this one is left, which gives the third
    // entry, "bound".
    ev.AddBound([&] { out.push_back("bound"); });
    ev.Invoke();
    ev.RemoveAllListeners();
    ev.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"bound", "runtime", "bound"}));
}

TEST(Widgets, ToggleNotifiesOnlyOnChangeAndHiddenButtonsIgnoreClicks) {
    testkit::ResetAll();
    engine::World world;
    auto* o = world.CreateObject("toggle");
    auto* t = o->AddComponent<engine::Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    t->SetIsOn(true);
    // The value is already true, so no notification is sent: three calls, two entries.
    t->SetIsOn(true);
    t->SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    auto* panel = world.CreateObject("panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    // The button is a child of the panel, so the panel's group and active state decide whether it
    // can be clicked.
    auto* b = world.CreateObject("button", panel)->AddComponent<engine::Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(b->Click());
    group->interactable = false;
    EXPECT_FALSE(b->Click());
    group->interactable = true;
    panel->SetActive(false);
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 1);
}

TEST(Widgets, RichTextRunsCarryColourAndBold) {
    auto runs =
        engine::ParseRichText("Need <color=#ff0000><b>5,000</b></color> more", engine::Color(1), false);
    // The runs are "Need ", "5,000" and " more". The middle one takes colour from the outer tag
    // and bold from the inner, and the last returns to the base style.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "5,000");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].color, engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(runs[2].bold);
    // Tags the parser doesn't handle, such as <i>, stay in the text as they are.
    EXPECT_EQ(engine::StripRichText("a <b>b</b> <i>c</i>"), "a b <i>c</i>");
}
