// Traffic lights: the lamp's clock, its yellow overlay and the red-light zone it switches.
#include "road/traffic_lamp.h"

#include "testkit/testkit.h"

namespace {

// Steps traffic lights through their phases and compares the lamps, the red-light zone and the
// isRed flag with the expected state. MakeLamp builds a light and starts its clock by activating
// it, ToTick moves the world to the middle of a second, and Look reads what is lit. Sampling half
// a second after a tick keeps the checks away from the moment of change. ToTick works from a frame
// count kept in the fixture, so ticks must be asked for in rising order, and lights made before
// the first frame share one clock.
class TrafficLampTest : public testkit::WorldTest {
  protected:
    // A light with two heads, built inactive so that its scene values are set before it wakes.
    TrafficLamp* MakeLamp(float red, float green, bool startRed, float startCountDown = 0) {
        auto* o = world().CreateObject("Lamp");
        o->SetActive(false);
        auto* lamp = o->AddComponent<TrafficLamp>();
        lamp->collider = world().CreateObject("RedZone", o);
        // Two heads, so that Look can compare them and catch a switch that reaches only the first.
        for (int i = 0; i < 2; ++i) {
            lamp->redLights.push_back(world().CreateObject("Red", o));
            lamp->yellowLights.push_back(world().CreateObject("Yellow", o));
            lamp->greenLights.push_back(world().CreateObject("Green", o));
            // Every lamp starts dark, so a lit one was switched on by the light itself.
            for (auto* l : {lamp->redLights.back(), lamp->yellowLights.back(), lamp->greenLights.back()})
                l->SetActive(false);
        }
        lamp->redLightDuration = red;
        lamp->greenLightDuration = green;
        lamp->isRed = startRed;
        lamp->startCountDown = startCountDown;
        lamp->isCountDown = true;
        o->SetActive(true);
        return lamp;
    }
    // Runs to half a second past tick `tick` (ticks come every whole second after enabling).
    void ToTick(int tick) {
        // At 60 frames a second, tick 3 means frame 3 * 60 + 30 = 210.
        const int target = tick * 60 + 30;
        // Runs only the frames still missing: going from tick 2 (frame 150) to tick 3 (frame 210)
        // takes 60.
        Frames(target - frames_);
        frames_ = target;
    }
    struct Seen {
        bool red, yellow, green, zone;
    };
    // Reports the first head after checking that the others match it. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    static Seen Look(const TrafficLamp& l) {
        for (std::size_t i = 1; i < l.redLights.size(); ++i) {
            EXPECT_EQ(l.redLights[i]->activeSelf(), l.redLights[0]->activeSelf()) << "every head alike";
            EXPECT_EQ(l.yellowLights[i]->activeSelf(), l.yellowLights[0]->activeSelf());
            EXPECT_EQ(l.greenLights[i]->activeSelf(), l.greenLights[0]->activeSelf());
        }
        return {l.redLights[0]->activeSelf(), l.yellowLights[0]->activeSelf(), l.greenLights[0]->activeSelf(),
                l.collider->activeSelf()};
    }
    int frames_ = 0;
};

TEST_F(TrafficLampTest, RedTenGreenEightCyclesWithYellowOverTheLastSeconds) {
    TrafficLamp* lamp = MakeLamp(10, 8, true);
    Frames(1);
    // The frame just run has to be entered by hand, or ToTick would run one too many; tick 0 then
    // needs 29 more to reach frame 30.
    frames_ = 1;
    // tick: red, yellow, green, zone
    const struct {
        int tick;
        Seen seen;
    } table[] = {
        {0, {true, false, false, true}},   {8, {true, false, false, true}},
        {9, {true, true, false, true}},    {10, {false, false, true, false}},
        {16, {false, false, true, false}}, {17, {false, true, true, false}},
        {18, {true, false, false, true}},  {27, {true, true, false, true}},
        {28, {false, false, true, false}},
    };
    // The colour changes at 10, at 10 + 8 = 18 and at 18 + 10 = 28. Yellow joins the burning lamp
    // one tick earlier, at 9, 17 and 27, and is still off at 8 and 16. The zone follows red
    // throughout, yellow or not.
    for (const auto& row : table) {
        ToTick(row.tick);
        const Seen s = Look(*lamp);
        SCOPED_TRACE(row.tick);
        EXPECT_EQ(s.red, row.seen.red);
        EXPECT_EQ(s.yellow, row.seen.yellow);
        EXPECT_EQ(s.green, row.seen.green);
        EXPECT_EQ(s.zone, row.seen.zone);
        EXPECT_EQ(lamp->isRed, row.seen.red);
    }
}

TEST_F(TrafficLampTest, StartCountDownSetsTheFirstPhaseOnly) {
    // The first red lasts 3 ticks instead of 10, and the green after it runs its full 8, so red
    // returns at 3 + 8 = 11.
    TrafficLamp* lamp = MakeLamp(10, 8, true, 3);
    ToTick(2);
    EXPECT_TRUE(lamp->isRed);
    ToTick(3);
    EXPECT_FALSE(lamp->isRed) << "the first change comes at tick 3";
    ToTick(10);
    EXPECT_FALSE(lamp->isRed);
    ToTick(11);
    EXPECT_TRUE(lamp->isRed) << "then the phases keep their own lengths";
}

TEST_F(TrafficLampTest, FrozenManualAndDisabledLightsKeepTheirColour) {
    TrafficLamp* frozen = MakeLamp(2, 2, false);
    // Set after the light has woken but before any frame has run, so no tick has been counted yet.
    frozen->canCount = false;
    TrafficLamp* manual = MakeLamp(2, 2, true);
    manual->isCountDown = false;
    TrafficLamp* off = MakeLamp(2, 2, true);
    ToTick(1);
    // Disabled after one tick, ahead of its first change at tick 2, so it is still red.
    off->SetEnabled(false);
    ToTick(9);
    EXPECT_FALSE(frozen->isRed);
    EXPECT_FALSE(Look(*frozen).zone);
    EXPECT_TRUE(manual->isRed);
    EXPECT_TRUE(off->isRed);
    // Disabling also cancels the repeating CountDown call, so no tick is left pending.
    EXPECT_FALSE(off->IsInvoking("CountDown"));

    // The scene's own switch turns a light at once, lamps and zone alike.
    manual->ToggleLight();
    // Read without running a frame in between, so the switch has to take effect inside ToggleLight
    // itself.
    const Seen s = Look(*manual);
    EXPECT_FALSE(s.red);
    EXPECT_TRUE(s.green);
    EXPECT_FALSE(s.zone);
}

}  // namespace
