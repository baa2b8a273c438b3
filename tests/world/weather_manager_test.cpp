/*
 * Runs WeatherManager through its states on simulated time: a quality event or a direct
 * ToggleWeather starts the clouding, rain falls once the ambient light has come near its rain
 * colour, and after rainDuration the sky clears and the next toggle is scheduled. The tests
 * advance past each expected moment and read event counters, recorded sounds, lamps and lights.
 * They build on SkyTest, which resets the counters and installs the recording sound backend.
 */
#include <algorithm>

#include "core/bus_element_assistant.h"
#include "hud/ui_manager.h"
#include "platform/vehicle.h"
#include "sky_fixture.h"
#include "traffic/object_pool.h"
#include "world/particle_controller.h"
#include "world/street_lamp.h"

namespace worldtest {
namespace {

// The prefab is one static object, so the pool checks look at the same template that MakeWeather
// gives the manager.
const engine::Prefab& RainPrefab() {
    static const engine::Prefab tpl{"TestRain", [](engine::World& w) {
                                        auto* o = w.CreateObject("Rain");
                                        o->AddComponent<engine::ParticleEmitter>()->kind =
                                            engine::ParticleEmitter::Kind::Rain;
                                        o->AddComponent<RainParticleController>();
                                        return o;
                                    }};
    return tpl;
}

class WeatherTest : public SkyTest {
  protected:
    // The manager wakes only after its fields are set. The light's 0.9 is the value that must come
    // back after rain, and the white ambient, set before the first frame, gives the clouding its
    // full way to go, about 21 s.
    WeatherManager* MakeWeather() {
        auto* o = world().CreateObject("Weather");
        o->SetActive(false);
        auto* w = o->AddComponent<WeatherManager>();
        w->sceneLighting = world().CreateObject("Sun")->AddComponent<engine::Light>();
        w->sceneLighting->intensity = 0.9f;
        w->rainWindow = world().CreateObject("RainWindow");
        w->rainWindow->SetActive(false);
        w->rainTemplate = &RainPrefab();
        o->SetActive(true);
        world().renderSettings().ambientLight = engine::Color(1);
        Frames(1);
        return w;
    }
    StreetLamp* MakeLamp() {
        auto* post = world().CreateObject("StreetLamp");
        post->SetActive(false);
        auto* l = post->AddComponent<StreetLamp>();
        l->lamp = world().CreateObject("Lamp", post);
        l->lamp->SetActive(false);
        post->SetActive(true);
        return l;
    }
};

// Quality 2 twice within a minute leaves one toggle, 60 s after the second event.
TEST_F(WeatherTest, RainComesOnlyAtTheHighestQuality) {
    MakeWeather();
    UIManager::OnQualitySet.Raise(2);
    world().Advance(30, 0.25f);
    UIManager::OnQualitySet.Raise(2);
    // This reaches 89 s after the first event and 59 s after the second: the first toggle would
    // have come at 60 s, the second is due at 90 s, which the next 1.5 s pass.
    world().Advance(59, 0.25f);
    EXPECT_FALSE(WeatherManager::IsRaining) << "the first event's toggle was cancelled";
    world().Advance(1.5f, 0.25f);
    EXPECT_TRUE(WeatherManager::IsRaining);
}

TEST_F(WeatherTest, LowerQualityLevelsNeverChangeTheWeather) {
    auto* w = MakeWeather();
    for (int q : {0, 1}) {
        UIManager::OnQualitySet.Raise(q);
        EXPECT_FALSE(w->canRain);
        EXPECT_FALSE(w->IsInvoking("ToggleWeather")) << "level " << q;
    }
    UIManager::OnQualitySet.Raise(2);
    UIManager::OnQualitySet.Raise(1);  // the pending toggle then does nothing
    world().Advance(120, 0.25f);
    EXPECT_FALSE(WeatherManager::IsRaining);
}

TEST_F(WeatherTest, CloudsThenRainThenClearSkyWithLampsOnMeanwhile) {
    auto* w = MakeWeather();
    auto* lamp = MakeLamp();
    // Set by hand, which replaces the quality event and its 60 s wait.
    w->canRain = true;
    w->ToggleWeather();
    EXPECT_TRUE(WeatherManager::IsRaining);
    EXPECT_EQ(w->sceneLighting->intensity, 0);
    EXPECT_FALSE(lamp->lamp->activeSelf()) << "clouding alone does not light the lamps";
    world().Advance(10, 0.1f);
    EXPECT_TRUE(Heard("Thunder")) << "thunder 5 to 9 s after clouding begins";
    world().Advance(20, 0.1f);  // about 21 s from a white ambient
    EXPECT_EQ(EventCount::raining, 1);
    EXPECT_TRUE(Heard("Rain"));
    EXPECT_TRUE(w->rainWindow->activeSelf());
    EXPECT_TRUE(lamp->lamp->activeSelf()) << "lamps light when the rain falls, also by day";
    EXPECT_GE(w->rainDuration, 29);
    EXPECT_LT(w->rainDuration, 60);
    EXPECT_GT(SkyBlend(), 0.85f);
    // The rain began about 21 s in, so at 30 s it has at most 51 s left; 100 s cover that and the
    // clearing.
    world().Advance(60 + 40, 0.1f);  // the rain and the clearing
    EXPECT_EQ(EventCount::sunny, 1);
    EXPECT_FALSE(WeatherManager::IsRaining);
    EXPECT_FALSE(lamp->lamp->activeSelf()) << "and go out when the sky clears by day";
    EXPECT_FLOAT_EQ(w->sceneLighting->intensity, 0.9f);
    EXPECT_FALSE(w->rainWindow->activeSelf());
    EXPECT_TRUE(w->IsInvoking("ToggleWeather"));
}

// A toggle during the rain ends it at once; the ambient light keeps its rain value.
TEST_F(WeatherTest, ToggleDuringTheRainEndsItAtOnce) {
    auto* w = MakeWeather();
    w->canRain = true;
    // A bus for the rain to hang under.
    auto* bus = world().CreateObject("Bus");
    bus->SetActive(false);
    bus->AddComponent<vehicle::CarController>();
    bus->AddComponent<BusElementAssistant>();
    bus->SetActive(true);
    w->ToggleWeather();
    // Rain starts at about 21 s and lasts at least 29 s, so at 25 s it is still falling.
    world().Advance(25, 0.1f);
    ASSERT_EQ(EventCount::raining, 1);
    auto* rain = dynamic_cast<RainParticleController*>(w->rain.get());
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->go().parent(), bus);
    const engine::Color rainy = world().renderSettings().ambientLight;
    w->ToggleWeather();
    EXPECT_EQ(EventCount::sunny, 1);
    EXPECT_FALSE(WeatherManager::IsRaining);
    EXPECT_NE(std::find(sound->stoppedCategories.begin(), sound->stoppedCategories.end(), "Rain"),
              sound->stoppedCategories.end());
    EXPECT_FLOAT_EQ(w->sceneLighting->intensity, 0.9f);
    EXPECT_EQ(rain->targetRate, 0) << "the effect fades out";
    EXPECT_EQ(world().renderSettings().ambientLight, rainy);
    EXPECT_FALSE(w->IsInvoking("SetThunder"));
    // The next clouding comes 800 to 899 s later.
    world().Advance(799, 0.25f);
    EXPECT_FALSE(WeatherManager::IsRaining);
    EXPECT_EQ(ObjectPool::Count(world(), RainPrefab()), 1) << "the faded rain is back in its pool";
    EXPECT_TRUE(w->IsInvoking("ToggleWeather"));
    // Reaches 900 s, past the latest toggle at 899 s. The ambient light still has its rain value,
    // so the rain falls at once instead of after the usual 21 s.
    world().Advance(101, 0.25f);
    EXPECT_EQ(EventCount::raining, 2) << "the next rain fell";
}

TEST_F(WeatherTest, CloudingNearTheRainLightRainsOnTheFirstFrame) {
    auto* w = MakeWeather();
    // Only 0.05 of red away from the rain colour, close enough to count as arrived, so the fade is
    // skipped.
    world().renderSettings().ambientLight = w->rainAmbientColor + engine::Color(0.05f, 0, 0, 0);
    w->SetCloudy();
    Frames(1);
    EXPECT_EQ(EventCount::raining, 1);
}

TEST_F(WeatherTest, RainLeftOverFromTheLastSceneClearsAtOnce) {
    // The flag is static and outlives a scene; it is set before the manager exists so that the
    // manager meets it on waking.
    WeatherManager::IsRaining = true;
    MakeWeather();  // its first frames run the clearing step
    EXPECT_FALSE(WeatherManager::IsRaining);
    EXPECT_EQ(EventCount::sunny, 1);
}

TEST_F(WeatherTest, DayNightStepsStandStillWhileItRains) {
    auto* w = MakeWeather();
    w->SetTimeOfDay(0.5f);
    w->SetCloudy();
    // On a dry day these ten steps would move the blend by about 10 / 120 ≈ 0.08.
    for (int i = 0; i < 10; ++i) w->SetTransition();
    EXPECT_FLOAT_EQ(w->blend, 0.5f);
}

TEST_F(WeatherTest, TheRainFadesInFromNothingEachTimeItIsHandedOut) {
    ObjectPool::CreatePool(world(), RainPrefab());
    // The second round spawns after the first effect has gone back to the pool, so a rate above
    // 490 left over from round one would show here.
    for (int round = 0; round < 2; ++round) {
        auto* rain = ObjectPool::Spawn<RainParticleController>(world(), RainPrefab());
        ASSERT_NE(rain, nullptr);
        EXPECT_EQ(rain->emissionRate, 0) << "round " << round;
        EXPECT_EQ(rain->particle->rate, 0);
        world().Advance(21, 0.1f);
        EXPECT_FALSE(rain->isCalculate) << "full within about 20 s";
        EXPECT_GT(rain->emissionRate, 490);
        rain->Disable();
        world().Advance(8, 0.1f);
        EXPECT_FALSE(rain->go().activeSelf()) << "faded out in about 7 s and back in the pool";
    }
}

}  // namespace
}  // namespace worldtest
