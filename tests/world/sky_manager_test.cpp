#include "sky_fixture.h"
#include "world/day_night_cycle_manager.h"
#include "world/street_lamp.h"

namespace worldtest {
namespace {

TEST_F(SkyTest, NoClockMeansNoTimeOfDay) {
    EXPECT_EQ(SkyManager::TimeState(), eDAY_STATE::NONE);
    auto* lamp = world().CreateObject("StreetLamp");
    auto* l = lamp->AddComponent<StreetLamp>();
    l->lamp = world().CreateObject("Lamp", lamp);
    l->lamp->SetActive(false);
    l->SetLight();
    EXPECT_FALSE(l->lamp->activeSelf()) << "a lamp stays dark in a scene without a clock";
}

TEST_F(SkyTest, WithoutTheCycleTheDayIsAnnouncedOnceAndNothingMoves) {
    auto* sky = MakeClock<SkyManager>(false);
    Frames(1);
    EXPECT_EQ(EventCount::day, 1);
    world().Advance(400, 0.25f);
    EXPECT_EQ(EventCount::day, 1);
    EXPECT_EQ(EventCount::night + EventCount::almost, 0);
    EXPECT_FALSE(sky->IsInvoking("SetTransition"));
    EXPECT_EQ(sky->blend, 0);
    EXPECT_EQ(SkyManager::TimeState(), eDAY_STATE::DAY);
}

// One step at a time: the dusk's "almost" at the 85th step, the night when the blend lands exactly
// on 1 (the 121st step); the dawn's "almost" at its first step and the day when the blend is 0.
TEST_F(SkyTest, DuskAndDawnStepsRaiseTheirEventsAtTheRightStep) {
    auto* sky = MakeClock<SkyManager>(true);
    Frames(1);
    int step = 0, almostAt = 0;
    while (EventCount::night == 0 && step < 500) {
        sky->SetTransition();
        ++step;
        if (EventCount::almost == 1 && almostAt == 0) almostAt = step;
    }
    EXPECT_EQ(almostAt, 85);
    EXPECT_EQ(step, 121);
    EXPECT_EQ(sky->blend, 1.0f);
    EXPECT_EQ(SkyBlend(), 1.0f);
    EXPECT_EQ(SkyManager::TimeState(), eDAY_STATE::NIGHT);
    EXPECT_EQ(world().renderSettings().ambientLight, sky->nightAmbientColor);

    step = 0;
    const int almostBefore = EventCount::almost;
    while (EventCount::day == 1 && step < 500) {
        sky->SetTransition();
        ++step;
        if (step == 1) {
            EXPECT_EQ(EventCount::almost, almostBefore + 1) << "dawn's almost comes at once";
        }
    }
    EXPECT_EQ(step, 121);
    EXPECT_EQ(EventCount::almost, almostBefore + 1);
    EXPECT_EQ(sky->blend, 0.0f);
    EXPECT_EQ(SkyBlend(), 0.0f);
    EXPECT_EQ(SkyManager::TimeState(), eDAY_STATE::DAY);
}

// The whole cycle on the engine's own clock: 60 s of day, about 120 s of dusk, 60 s of night.
TEST_F(SkyTest, TheCycleRunsOnDelayedCalls) {
    auto* sky = MakeClock<SkyManager>(true);
    Frames(1);
    world().Advance(59, 0.25f);
    EXPECT_EQ(sky->blend, 0);
    world().Advance(60 + 85 - 59 + 0.5f, 0.25f);  // past the 85th step
    EXPECT_EQ(EventCount::almost, 1);
    EXPECT_EQ(EventCount::night, 0);
    world().Advance(40, 0.25f);
    EXPECT_EQ(EventCount::night, 1);
    EXPECT_EQ(SkyManager::TimeState(), eDAY_STATE::NIGHT);
    world().Advance(60 + 122, 0.25f);
    EXPECT_EQ(EventCount::day, 2);
}

TEST_F(SkyTest, StreetLampsFollowDuskAndDawn) {
    auto* sky = MakeClock<SkyManager>(true);
    Frames(1);
    auto* post = world().CreateObject("StreetLamp");
    post->SetActive(false);
    auto* l = post->AddComponent<StreetLamp>();
    l->lamp = world().CreateObject("Lamp", post);
    l->lamp->SetActive(false);
    post->SetActive(true);
    for (int i = 0; i < 84; ++i) sky->SetTransition();
    EXPECT_FALSE(l->lamp->activeSelf());
    sky->SetTransition();  // the 85th: almost night
    EXPECT_TRUE(l->lamp->activeSelf());
    while (SkyManager::TimeState() == eDAY_STATE::DAY) sky->SetTransition();
    EXPECT_TRUE(l->lamp->activeSelf()) << "on through the night";
    sky->SetTransition();  // the first step of the dawn
    EXPECT_FALSE(l->lamp->activeSelf());

    // A lamp enabled at night lights at once.
    sky->SetNight();
    auto* late = world().CreateObject("LateLamp");
    late->SetActive(false);
    auto* l2 = late->AddComponent<StreetLamp>();
    l2->lamp = world().CreateObject("Lamp", late);
    l2->lamp->SetActive(false);
    late->SetActive(true);
    EXPECT_TRUE(l2->lamp->activeSelf());
}

TEST_F(SkyTest, SetTimeOfDayPutsTheClockAtDuskOrNight) {
    auto* sky = MakeClock<SkyManager>(true);
    Frames(1);
    sky->SetTimeOfDay(0.8f);
    EXPECT_EQ(SkyManager::TimeState(), eDAY_STATE::DAY);
    EXPECT_FLOAT_EQ(SkyBlend(), 0.8f);
    EXPECT_EQ(EventCount::almost, 1);
    world().Advance(30, 0.25f);  // the dusk steps go on from there
    EXPECT_EQ(EventCount::night, 1);
    sky->SetTimeOfDay(0);
    EXPECT_EQ(SkyManager::TimeState(), eDAY_STATE::DAY);
    EXPECT_EQ(world().renderSettings().ambientLight, sky->defaultAmbientColor);
}

TEST_F(SkyTest, TheSunTurnsAndDimsAsItSinks) {
    auto* o = world().CreateObject("Sun");
    o->SetActive(false);
    o->AddComponent<engine::Light>()->type = engine::Light::Type::Directional;
    auto* d = o->AddComponent<DayNightCycleManager>();
    d->daySpeed = {1, 0, 0};
    d->minIntensity = 0.1f;
    d->maxIntensity = 1.1f;
    d->minPoint = 0;
    o->SetActive(true);
    Frames(90);  // 90° down about x: straight down
    EXPECT_NEAR(d->sun->intensity, 1.1f, 1e-3f);
    Frames(90);  // facing back along the horizon
    EXPECT_NEAR(d->sun->intensity, 0.1f, 1e-3f);
    d->SetAtmosphereThickness(0.7f);
    EXPECT_FLOAT_EQ(world().renderSettings().skybox->GetFloat("_AtmosphereThickness"), 0.7f);
}

}  // namespace
}  // namespace worldtest
