// The reward-chest panel as the lobby builds it.

#include <gtest/gtest.h>

#include <set>

#include "content/scenes_front/lobby_parts.h"
#include "platform/desktop/publisher.h"
#include "platform/tween.h"
#include "publisher/bao_xiang_1218.h"
#include "testkit/testkit.h"

namespace {

namespace lobby = content::lobby;

// Works in screen space, so objects under different parents, such as a chest's coins and the
// counter, can be compared directly.
engine::Vec2 Centre(const engine::GameObject& o) {
    const engine::Rect r =
        o.GetComponent<engine::RectTransform>()->ScreenRect(o.world().screenWidth, o.world().screenHeight);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Opens a real chest panel over a scripted publisher that records ad requests. Both panel events
// are bound before the panel is activated, so nothing raised on opening would be missed, and one
// frame then runs before a test looks at it.
class BaoXiangTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().RegisterScene("Home", [](engine::World&, engine::Scene&) {});
        ASSERT_TRUE(world().LoadSceneNow("Home"));
        auto owned = std::make_unique<desktop::ScriptedPublisher>();
        layer = owned.get();
        android::Bridge::Of(world()).SetActivity(std::move(owned));
        engine::GameObject* canvas = world().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        panel = lobby::BuildChestPanel(world(), canvas);
        panel->nextEvent.AddBound([this] { ++nextEvents; });
        panel->nextPanelEvent.AddBound([this] { ++panelEvents; });
        panel->go().SetActive(true);  // the chests button opens it
        Frames(1);
    }
    // A chest's number is its position among the group's children, the same number that OpenChest
    // and freeChests use.
    engine::GameObject* Chest(int i) { return panel->group->GetChild(i); }
    bool Badge(int i) { return Chest(i)->Find("video")->activeSelf(); }
    // Reads the current list, which changes as chests are opened, so a test has to ask before it
    // clicks.
    bool IsFree(int i) {
        const auto& f = panel->freeChests();
        return std::find(f.begin(), f.end(), i) != f.end();
    }
    std::string Counter() { return panel->金币->text; }
    int Coins() { return engine::Settings().GetInt("Coin", 0); }

    desktop::ScriptedPublisher* layer = nullptr;
    BaoXiang1218* panel = nullptr;
    int nextEvents = 0, panelEvents = 0;
};

TEST_F(BaoXiangTest, NineChestsThreeOfThemFreeAndTheOthersAskForAVideo) {
    ASSERT_EQ(panel->group->childCount(), 9);
    // A set drops repeats, so a size of 3 also proves that the free chests are three different
    // ones.
    std::set<int> free(panel->freeChests().begin(), panel->freeChests().end());
    EXPECT_EQ(free.size(), 3u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Badge(i), !IsFree(i)) << i;
        EXPECT_FALSE(Chest(i)->Find("open")->activeSelf()) << i;
    }
    // Laid out three by three, none on another.
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < 9; ++i) {
        // Centres are cut to whole pixels; two chests lying on each other would give the same pair
        // and leave fewer than nine places.
        const engine::Vec2 c = Centre(*Chest(i));
        places.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    }
    EXPECT_EQ(places.size(), 9u);
    EXPECT_EQ(Counter(), "0");
}

TEST_F(BaoXiangTest, EveryOpeningGivesAHundredAndTheFreeChestsFollowTheOpenedOnes) {
    // A starting balance other than zero shows that openings add to the saved coins and do not
    // overwrite them.
    engine::Settings().SetInt("Coin", 40);
    const int order[] = {8, 0, 4, 2};
    for (int n = 0; n < 4; ++n) {
        const int i = order[n];
        SCOPED_TRACE(i);
        const bool wasFree = IsFree(i);
        // The publisher keeps running totals, so each opening is judged by the difference from
        // these values.
        const int customAds = layer->CountCalls("ShowAD_YS"), videos = layer->CountCalls("ShowAD_JL");
        ASSERT_TRUE(Chest(i)->GetComponent<engine::Button>()->Click());
        // The balance goes 140, 240, 340, 440, whether the chest was free or not.
        EXPECT_EQ(Coins(), 40 + 100 * (n + 1));
        // A free chest is followed by the custom ad, a video chest by the rewarded video.
        EXPECT_EQ(layer->CountCalls("ShowAD_YS") - customAds, wasFree ? 1 : 0);
        EXPECT_EQ(layer->CountCalls("ShowAD_JL") - videos, wasFree ? 0 : 1);
        EXPECT_TRUE(Chest(i)->Find("open")->activeSelf());
        EXPECT_FALSE(Badge(i));
        EXPECT_FALSE(Chest(i)->GetComponent<engine::Button>()->interactable);
        // The closed picture is switched off on the component alone, because the "open" child
        // belongs to the same object and has to stay visible.
        EXPECT_FALSE(Chest(i)->GetComponent<engine::Image>()->enabled());
        // Third opening: n is 2 and the count is 1. Fourth: n is 3 and the count is 2.
        EXPECT_EQ(nextEvents, n >= 2 ? n - 1 : 0);  // from the third opening on
        std::set<int> free(panel->freeChests().begin(), panel->freeChests().end());
        EXPECT_EQ(free.size(), 3u);
        EXPECT_TRUE(IsFree(8));  // the first opened chest stays free from then on
        if (n >= 1) {
            EXPECT_TRUE(IsFree(0));
            EXPECT_EQ(panel->r[1], 0);
        }
        EXPECT_EQ(panel->r[0], 8);
        EXPECT_EQ(panel->r[2], -1);
    }
    // An opened chest opens only once, whoever asks.
    EXPECT_FALSE(Chest(8)->GetComponent<engine::Button>()->Click());
    // Goes round the disabled button, so the refusal has to come from OpenChest itself: the
    // balance stays at 40 + 4 * 100 and the click is not counted.
    panel->OpenChest(8);
    EXPECT_EQ(Coins(), 440);
    EXPECT_EQ(panel->ClickCount, 4);
}

TEST_F(BaoXiangTest, TheCoinsFlyToTheCounterAndItShowsTheTotalTwoSecondsLater) {
    ASSERT_TRUE(Chest(4)->GetComponent<engine::Button>()->Click());
    engine::GameObject* coins = Chest(4)->Find("open/anim");
    const engine::GameObject* counter = panel->金币->go().parent();
    const engine::Vec2 start = Centre(*coins), goal = Centre(*counter);
    // Guards the ratio below, which would mean little if the coins started next to the counter.
    ASSERT_GT(glm::length(goal - start), 100.0f);
    EXPECT_TRUE(coins->activeSelf());
    EXPECT_TRUE(tween::IsMoving(*coins));
    world().Advance(0.75f);
    // The share of the way covered. Half of it after 0.75 seconds fits a flight of one and a half
    // seconds.
    const float halfway = glm::length(Centre(*coins) - start) / glm::length(goal - start);
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    EXPECT_EQ(Counter(), "0");
    // Now 1.55 seconds after the click: the flight is over, but the counter's two seconds are not.
    world().Advance(0.8f);
    EXPECT_FALSE(coins->activeSelf());  // landed and hidden
    EXPECT_NEAR(glm::length(Centre(*coins) - goal), 0.0f, 0.5f);
    EXPECT_EQ(Counter(), "0");
    // A second chest restarts the wait for the counter.
    ASSERT_TRUE(Chest(0)->GetComponent<engine::Button>()->Click());
    // That is 3.45 seconds after the first chest but 1.9 after the second. Without a restart the
    // counter would have changed during this stretch.
    world().Advance(1.9f);
    EXPECT_EQ(Counter(), "0");
    world().Advance(0.2f);
    // Both chests appear in one step, since the counter shows the saved total and skips the 100 in
    // between.
    EXPECT_EQ(Counter(), "200");
}

TEST_F(BaoXiangTest, TheThirdChestBringsTheBonusPopupThatClosesItself) {
    for (int i : {0, 1, 2}) {
        // Whichever chests are free, open three different ones.
        ASSERT_TRUE(Chest(i)->GetComponent<engine::Button>()->Click());
    }
    engine::GameObject* popup = panel->go().FindDeep(lobby::kBonusPopup);
    ASSERT_NE(popup, nullptr);
    world().Advance(5.1f);
    // Looked up again by name, because the object behind popup may no longer exist at this point.
    EXPECT_EQ(panel->go().FindDeep(lobby::kBonusPopup), nullptr);
}

TEST_F(BaoXiangTest, ClosingWithAVideoGivesAHundredAndClosesThePanel) {
    int acted = 0;
    panel->ac = [&] { ++acted; };
    // No answer is scripted, so the coins, the closing and the event checked below all come with
    // the call itself.
    panel->VideoCloseAll();
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(layer->CountCalls("ShowAD_JL"), 1);
    EXPECT_FALSE(panel->go().activeSelf());
    EXPECT_EQ(panelEvents, 1);
    EXPECT_EQ(acted, 1);
    // The wait for the counter has to go on although the panel is inactive by now.
    world().Advance(2.1f);
    EXPECT_EQ(Counter(), "100");  // refreshed while the panel is closed
}

}  // namespace
