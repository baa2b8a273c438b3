/*
 * Checks that a tween carries an object to a target position, or a widget onto another widget, and
 * runs its callback once on arrival. The tests start a move, advance the world by seconds and then
 * read position and callback counters. Time here is game time, so the time scale stretches a move.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace {

class TweenTest : public testkit::WorldTest {};

TEST_F(TweenTest, AnObjectReachesItsPlaceInTheDurationOfGameTimeThenTheActionRuns) {
    engine::GameObject* o = world().CreateObject("Box");
    int done = 0;
    tween::MoveTo(*o, {10, 0, -4}, 2, [&] { ++done; });
    world().Advance(1);
    EXPECT_NEAR(o->position().x, 5, 0.1f);
    EXPECT_NEAR(o->position().z, -2, 0.05f);
    EXPECT_EQ(done, 0);
    // Paused time slows it down with everything else.
    world().SetTimeScale(0.01f);
    // At scale 0.01 this second adds 0.01 s of game time, about 0.05 on x. The three advances
    // total 1 + 0.01 + 1.1 = 2.11 s, just past the 2 s duration.
    world().Advance(1);
    EXPECT_NEAR(o->position().x, 5, 0.15f);
    world().SetTimeScale(1);
    world().Advance(1.1f);
    EXPECT_EQ(o->position(), engine::Vec3(10, 0, -4));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween::IsMoving(*o));
    world().Advance(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneAndKillStopsWhereItIs) {
    engine::GameObject* o = world().CreateObject("Box");
    int first = 0, second = 0;
    tween::MoveTo(*o, {10, 0, 0}, 1, [&] { ++first; });
    world().Advance(0.5f);
    tween::MoveTo(*o, {0, 4, 0}, 1, [&] { ++second; });
    world().Advance(1.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(o->position(), engine::Vec3(0, 4, 0));

    // Counts into `first` again, so the last check covers both the replaced move and the killed
    // one: neither may run its action.
    tween::MoveTo(*o, {0, 0, 0}, 1, [&] { ++first; });
    world().Advance(0.5f);
    tween::Kill(*o);
    const engine::Vec3 stopped = o->position();
    world().Advance(1);
    EXPECT_EQ(o->position(), stopped);
    EXPECT_EQ(first, 0);
}

TEST_F(TweenTest, AWidgetMovesOntoTheCentreOfAnotherOnTheScaledCanvas) {
    world().screenWidth = 2560;  // the canvas scales its units by 2
    world().screenHeight = 1440;
    engine::GameObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto widget = [&](const char* name, engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 pos) {
        engine::GameObject* o = world().CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = {40, 40};
        return o;
    };
    engine::GameObject* panel = widget("Panel", canvas, {0, 0}, {200, 200});
    // The coin hangs from the panel's middle and the target from the canvas's far corner, so
    // copying the target's anchored position would miss. Hence the comparison of screen rectangles
    // below.
    engine::GameObject* coin = widget("Coin", panel, {0.5f, 0.5f}, {10, -5});
    engine::GameObject* target = widget("Counter", canvas, {1, 1}, {-100, -60});
    bool landed = false;
    tween::MoveToWidget(*coin, *target, 1.5f, [&] { landed = true; });
    world().Advance(1.6f);
    ASSERT_TRUE(landed);
    const auto centre = [&](engine::GameObject* o) {
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect(2560, 1440);
        return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
    };
    EXPECT_NEAR(centre(coin).x, centre(target).x, 0.01f);
    EXPECT_NEAR(centre(coin).y, centre(target).y, 0.01f);
}

}  // namespace
