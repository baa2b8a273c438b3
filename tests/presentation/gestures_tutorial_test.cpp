// Gestures from the mouse and the first finger, the lobby's orbit camera, and the tutorial's
// one-time lessons with their brake button and triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/lobby_camera_manager.h"
#include "presentation/gesture_manager.h"
#include "presentation/roatate_camera.h"
#include "presentation/tutorial_manager.h"
#include "presentation/tutorial_trigger.h"
#include "testkit/testkit.h"

namespace {

// Keeps every value in order of arrival, so a test can check both how often an event was raised
// and what it carried.
struct Recorder {
    std::vector<engine::Vec2> begins, moves, ends;
    void Begin(engine::Vec2 v) { begins.push_back(v); }
    void Move(engine::Vec2 v) { moves.push_back(v); }
    void End(engine::Vec2 v) { ends.push_back(v); }
};

// Hooks a recorder to the manager's three static events. Input is set by hand and takes effect
// when a frame runs, so the number of frames decides how many events a test should see.
class GestureTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        holder = world().CreateObject("Gestures");
        gestures = holder->AddComponent<GestureManager>();
        GestureManager::OnBegin += engine::Handler<engine::Vec2>::Bind<&Recorder::Begin>(&rec);
        GestureManager::OnMoving += engine::Handler<engine::Vec2>::Bind<&Recorder::Move>(&rec);
        GestureManager::OnEnd += engine::Handler<engine::Vec2>::Bind<&Recorder::End>(&rec);
    }
    engine::Input& in() { return world().input(); }
    engine::GameObject* holder = nullptr;
    GestureManager* gestures = nullptr;
    Recorder rec;
};

TEST_F(GestureTest, AMouseHoldWithoutTheMoveKeyBeginsOnceAndEndsOnEveryFrameWithoutTheButton) {
    in().mousePosition = {100, 100};
    in().SetMouseButton(0, true);
    Frames(1);
    in().mousePosition = {180, 100};
    // The pointer has moved 80 pixels, but without the "m" key neither of these frames may raise a
    // move or a second begin.
    Frames(2);
    EXPECT_EQ(rec.begins.size(), 1u);
    EXPECT_TRUE(rec.moves.empty());
    EXPECT_TRUE(rec.ends.empty());
    in().SetMouseButton(0, false);
    Frames(3);
    EXPECT_EQ(rec.ends.size(), 3u);
    // The end event carries the pointer's current position, not the place where the press began.
    EXPECT_EQ(rec.ends.back(), (engine::Vec2{180, 100}));
}

TEST_F(GestureTest, MovesArriveAsDirectionsOfLengthOne) {
    in().SetKey("m", true);
    in().mousePosition = {100, 100};
    in().SetMouseButton(0, true);
    Frames(1);
    // A 300 pixel step and a 3 pixel step must both arrive as (1, 0), so a receiver learns the
    // direction but not the speed of the drag.
    for (float step : {300.0f, 3.0f}) {
        in().mousePosition += engine::Vec2{step, 0};
        Frames(1);
        ASSERT_FALSE(rec.moves.empty());
        EXPECT_FLOAT_EQ(rec.moves.back().x, 1);
        EXPECT_FLOAT_EQ(rec.moves.back().y, 0);
    }
    Frames(1);  // no movement: the zero vector
    // A frame without movement still raises a move. Its zero vector has no direction, so it must
    // come through as zero and not be divided by its length.
    EXPECT_EQ(rec.moves.back(), engine::Vec2(0));
}

TEST_F(GestureTest, TouchesCountOnlyOnceRegisteredAndACancelledTouchRaisesNoEnd) {
    // Replaces the touch list with a single finger and runs one frame, so each call stands for
    // exactly one phase.
    auto touch = [&](engine::Touch::Phase phase, engine::Vec2 delta = engine::Vec2(0)) {
        in().touches = {engine::Touch{1, {50, 60}, delta, phase}};
        Frames(1);
    };
    // With the button up, the manager would raise an end on every frame and spoil the counts.
    // Holding it down costs one begin, which is cleared before the touches start.
    in().SetMouseButton(0, true);  // the mouse keeps quiet meanwhile
    Frames(1);
    rec.begins.clear();
    touch(engine::Touch::Phase::Began);
    touch(engine::Touch::Phase::Moved, {0, -40});
    touch(engine::Touch::Phase::Ended);
    EXPECT_TRUE(rec.begins.empty() && rec.moves.empty() && rec.ends.empty());

    gestures->SetRegister(true);
    touch(engine::Touch::Phase::Began);
    touch(engine::Touch::Phase::Moved, {0, -40});
    touch(engine::Touch::Phase::Stationary);
    // Neither the resting nor the cancelled finger adds an event. The single end counted below
    // comes from the Ended phase that follows.
    touch(engine::Touch::Phase::Canceled);
    ASSERT_EQ(rec.begins.size(), 1u);
    EXPECT_EQ(rec.begins[0], (engine::Vec2{50, 60}));
    ASSERT_EQ(rec.moves.size(), 1u);
    EXPECT_EQ(rec.moves[0], (engine::Vec2{0, -1}));
    EXPECT_TRUE(rec.ends.empty());
    touch(engine::Touch::Phase::Ended);
    EXPECT_EQ(rec.ends.size(), 1u);
}

TEST_F(GestureTest, DisablingTheManagerDropsEverySubscriber) {
    // The recorder's handlers were added from outside the manager, and they go as well. Whoever
    // wants gestures after the manager is enabled again has to subscribe anew.
    holder->SetActive(false);
    EXPECT_EQ(
        GestureManager::OnBegin.Count() + GestureManager::OnMoving.Count() + GestureManager::OnEnd.Count(),
        0u);
}

TEST_F(GestureTest, TheLobbyCameraOrbitsTheTurntableAndTiltsNoLowerThanItsCentre) {
    engine::GameObject* centre = world().CreateObject("Turntable");
    centre->localPosition = {0, 1, 0};
    engine::GameObject* cam = world().CreateObject("Camera");
    // The camera stays inactive until its centre and sensitivity are set, so the component is not
    // enabled half configured.
    cam->SetActive(false);
    cam->localPosition = {0, 3, -10};
    cam->LookAt(centre->position());
    auto* orbit = cam->AddComponent<LobbyCameraManager>();
    orbit->rotationCenter = centre;
    // At 90 degrees per unit, a move of (1, 0) is the quarter turn checked below: the offset (0,
    // 2, -10) swings to 10 m at one side with its height unchanged. The check leaves open which
    // side.
    orbit->sensitivity = 90;
    cam->SetActive(true);
    // A quarter turn about the vertical axis keeps the distance and height, and still looks at the centre.
    GestureManager::OnMoving.Raise({1, 0});
    EXPECT_NEAR(std::fabs(cam->position().x), 10, 1e-3);
    EXPECT_NEAR(cam->position().z, 0, 1e-3);
    EXPECT_NEAR(cam->position().y, 3, 1e-3);
    const engine::Vec3 toCentre = glm::normalize(centre->position() - cam->position());
    EXPECT_NEAR(glm::dot(cam->forward(), toCentre), 1, 1e-3);

    orbit->isX = false;
    orbit->isY = true;
    orbit->sensitivity = 5;
    const float before = cam->position().y;
    GestureManager::OnMoving.Raise({0, 1});  // an upward drag lowers the camera
    EXPECT_LT(cam->position().y, before);
    // Forty steps of 5 degrees add up to 200, which would carry the camera right under the
    // turntable if nothing stopped it.
    for (int i = 0; i < 40; ++i) GestureManager::OnMoving.Raise({0, 1});
    EXPECT_LE(cam->position().y, centre->position().y + 1e-3);
    // The camera may pass the centre's height by part of a step. Five degrees on a radius of about
    // 10.2 m is roughly 0.89 m, hence the 1 m margin.
    EXPECT_GT(cam->position().y, centre->position().y - 1.0f);  // stopped at the centre's height
    const float low = cam->position().y;
    GestureManager::OnMoving.Raise({0, -1});  // a downward drag raises it
    // The stop must work in one direction only, or the camera would stay stuck at the bottom.
    EXPECT_GT(cam->position().y, low);
    // Disabled, it no longer follows.
    cam->SetActive(false);
    const engine::Vec3 still = cam->position();
    GestureManager::OnMoving.Raise({0, -1});
    EXPECT_EQ(cam->position(), still);
}

TEST_F(GestureTest, TheFreeLookCameraTurnsWithTheMouseAxes) {
    engine::GameObject* cam = world().CreateObject("FreeLook");
    cam->AddComponent<RoatateCamera>();  // 5 degrees per unit of axis
    in().SetAxis("Mouse X", 2);
    in().SetAxis("Mouse Y", -1);
    Frames(1);
    // Two units of Mouse X at 5 degrees each give a yaw of 10 in one frame, without scaling by
    // frame time. The vertical axis is reversed, so -1 becomes a pitch of +5.
    const engine::Vec3 e = cam->eulerAngles();
    EXPECT_NEAR(e.y, 10, 1e-3);
    EXPECT_NEAR(e.x, 5, 1e-3);  // the mouse down tilts the view down
}

// The brake button and the gear panel start as siblings of the overlay under one canvas. A lesson
// moves them below the overlay and the brake press returns them, so the tests follow a lesson
// through their parents and the event counters.
class TutorialTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        canvas = world().CreateObject("HUD");
        overlay = world().CreateObject("Tutorial", canvas);
        engine::GameObject* brakeObj = world().CreateObject("BrakeButton", canvas);
        brake = brakeObj->AddComponent<engine::Button>();
        // This action is bound to the button for good, unlike the listeners a lesson adds. It must
        // go on counting presses after a lesson has removed its own.
        brake->onClick.AddBound([this] { ++brakes; });
        gearPanel = world().CreateObject("GearPanel", canvas);
        world().CreateObject("Gear", gearPanel);
        tut = world().CreateObject("TutorialManager")->AddComponent<TutorialManager>();
        tut->brakeBtn = brake;
        tut->tutGO = overlay;
        // The manager is given the lever inside the panel, yet it is the lever's parent, the whole
        // panel, that gets lifted.
        tut->gearScroll = gearPanel->Find("Gear");
        tut->OnHalte.AddBound([this] { ++halte; });
        tut->OnHalteFinish.AddBound([this] { ++halteDone; });
        tut->OnDeadEndFinish.AddBound([this] { ++deadEndDone; });
    }
    engine::GameObject *canvas = nullptr, *overlay = nullptr, *gearPanel = nullptr;
    engine::Button* brake = nullptr;
    TutorialManager* tut = nullptr;
    int brakes = 0, halte = 0, halteDone = 0, deadEndDone = 0;
};

TEST_F(TutorialTest, TheBusStopLessonRunsUntilTheBrakeAndNeverAgain) {
    tut->HalteTutorial();
    // The lesson counts as done only after the brake press, so a second entry before it raises
    // OnHalte again, while the finish event may still come only once.
    tut->HalteTutorial();  // entered twice before braking
    EXPECT_EQ(halte, 2);
    EXPECT_EQ(brake->go().parent(), overlay);  // lifted above the dimming
    ASSERT_TRUE(brake->Click());
    EXPECT_EQ(halteDone, 1);  // both finish actions went with the first press
    EXPECT_EQ(brakes, 1);
    EXPECT_TRUE(tut->halteTut);
    EXPECT_EQ(brake->go().parent(), canvas);
    // The lesson's own listeners are gone and the bound action remains. A leftover listener would
    // finish the lesson again on a later, ordinary press.
    EXPECT_EQ(brake->onClick.ListenerCount(), 0u);
    EXPECT_EQ(brake->onClick.BoundCount(), 1u);
    tut->HalteTutorial();
    ASSERT_TRUE(brake->Click());
    EXPECT_EQ(halte, 2);
    EXPECT_EQ(halteDone, 1);
    EXPECT_EQ(brakes, 2);
}

TEST_F(TutorialTest, ReversingLiftsTheGearLeverTooAndLessonsWithoutAFinishRunOnce) {
    tut->MundurTutorial();
    EXPECT_EQ(gearPanel->parent(), overlay);
    ASSERT_TRUE(brake->Click());
    EXPECT_EQ(gearPanel->parent(), canvas);
    EXPECT_EQ(deadEndDone, 1);
    int fuel = 0;
    tut->OnBensin.AddBound([&fuel] { ++fuel; });
    tut->BensinTutorial();
    // No brake press comes between the two calls, so this lesson must mark itself done as soon as
    // it starts, unlike the bus stop lesson.
    tut->BensinTutorial();
    EXPECT_EQ(fuel, 1);
}

TEST_F(TutorialTest, ATriggerFiresOnlyForBodiesWithItsTag) {
    engine::GameObject* volume = world().CreateObject("HalteTrigger");
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    auto* trigger = volume->AddComponent<TutorialTrigger>();
    trigger->triggerTag = "Player";
    trigger->OnTrigger.AddBound([this] { tut->HalteTutorial(); });
    engine::GameObject* car = world().CreateObject("Car");
    // The tag reads "Bus" here, and below an object named "Bus" carries the tag "Player". Only the
    // tag may decide, not the object's name.
    car->tag = "Bus";
    auto* carBody = car->AddComponent<engine::BoxCollider>();
    // The handler is called directly, so the test needs no physics step and no overlapping bodies.
    trigger->OnTriggerEnter(*carBody);
    EXPECT_EQ(halte, 0);
    engine::GameObject* bus = world().CreateObject("Bus");
    bus->tag = "Player";
    trigger->OnTriggerEnter(*bus->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(halte, 1);
}

}  // namespace
