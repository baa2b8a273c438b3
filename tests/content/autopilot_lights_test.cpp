// The route autopilot at a traffic light: what the next red-light zone on the route asks of the bus.
#include "content/autopilot/signal_stops.h"
#include "road/traffic_lamp.h"
#include "testkit/testkit.h"

namespace {

namespace ap = content::autopilot;

class AutopilotLightsTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* o = world().CreateObject("Lamp");
        o->SetActive(false);
        lamp = o->AddComponent<TrafficLamp>();
        lamp->collider = world().CreateObject("RedZones", o);
        zone = world().CreateObject("RedZone", lamp->collider);
        lamp->isCountDown = true;
        o->SetActive(true);
        stops.push_back({lamp, zone, 100, 103});  // the zone from 100 m to 103 m along the route
    }
    void Light(bool red, float secondsLeft) {
        lamp->isRed = red;
        lamp->collider->SetActive(red);
        lamp->lightDuration = secondsLeft;
    }
    ap::SignalView Read(float front, float speed) {
        next = 0;
        return ap::ReadSignals(stops, next, front, kLength, speed, kDecel);
    }
    static constexpr float kLength = 12, kDecel = 1.5f;
    TrafficLamp* lamp = nullptr;
    engine::GameObject* zone = nullptr;
    std::vector<ap::SignalStop> stops;
    std::size_t next = 0;
};

TEST_F(AutopilotLightsTest, StopsForRedAndForAComingRedItCanStopForElseDrivesOn) {
    // front (m), speed (m/s), red, seconds left in the phase → held, limit (m/s; -1: none)
    const struct {
        float front, speed;
        bool red;
        float left;
        bool held;
        float limit;
    } table[] = {
        {40, 10, true, 10, true, 13.25f},  // red ahead: brake to stop 1.5 m short of the zone
        {98.5f, 0, true, 10, true, 0},     // standing at the stop place
        {101, 0, true, 10, true, 0},       // the nose got into the red zone: wait there for green
        {40, 10, false, 15, false, -1},    // green for long enough to clear the zone with the tail
        {40, 10, false, 3, true, 13.25f},  // turning red before the tail clears, room to stop
        {90, 10, false, 2, false, -1},     // turning red soon but too close to stop: drive on
        {98.5f, 0, false, 12, false, -1},  // green: move off from the line
        {104, 10, true, 10, false, -1},    // nose past the zone when it turns red: drive on
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "front " << row.front << " speed " << row.speed);
        Light(row.red, row.left);
        const ap::SignalView v = Read(row.front, row.speed);
        EXPECT_EQ(v.waiting, row.held);
        if (row.limit < 0)
            EXPECT_GT(v.limit, 1e6f);
        else
            EXPECT_NEAR(v.limit, row.limit, 0.02f);
    }
    // A light that does not count down is only red or green.
    lamp->canCount = false;
    Light(false, 1);
    EXPECT_FALSE(Read(40, 10).waiting);
}

TEST_F(AutopilotLightsTest, AZoneTheTailHasClearedIsNoLongerLookedAt) {
    Light(true, 10);
    next = 0;
    ap::ReadSignals(stops, next, 114, kLength, 10, kDecel);
    EXPECT_EQ(next, 0u) << "the tail (at 102 m) is still in the zone";
    ap::ReadSignals(stops, next, 116, kLength, 10, kDecel);
    EXPECT_EQ(next, 1u);
    EXPECT_FALSE(ap::ReadSignals(stops, next, 116, kLength, 10, kDecel).waiting);
    // A lamp gone with its city leaves nothing to obey.
    next = 0;
    world().Destroy(lamp->gameObject());
    Frames(1);
    EXPECT_FALSE(Read(40, 10).waiting);
}

}  // namespace
