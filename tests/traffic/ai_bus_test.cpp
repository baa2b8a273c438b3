// The AI city bus on a straight test road: keeping its distance behind a vehicle, stopping before a
// red light and going on at green, the red-light zone's hold on the stuck recovery and reverse, its
// calls at stops, and the overtaking fan.

#include "content/traffic/ai_bus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/stops/stop_wiring.h"
#include "passengers/halte_behaviour.h"
#include "testkit/testkit.h"
#include "traffic/bus_line_keeper.h"
#include "traffic/bus_stop_dwell.h"
#include "traffic/red_zone_sense.h"
#include "traffic/traffic_layers.h"
#include "traffic/zolvik_bus_ai.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kNose = 6;  // m from the bus's origin to its front

class AIBusTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto mesh = std::make_shared<engine::Mesh>();
        const float h = 3000;
        mesh->positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        world().CreateObject("Ground")->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
        GameObject* routeObj = world().CreateObject("Route");
        route = routeObj->AddComponent<vehicle::AIRoute>();
        route->loop = false;
        for (int i = 1; i <= 60; ++i) world().CreateObject("P", routeObj)->SetPosition({0, 0, i * 20.0f});
    }
    ZolvikBusAI* Bus(bool canOvertake = false) {
        content::traffic::AIBusOptions o;
        o.canOvertake = canOvertake;
        o.cruiseSpeed = 40;
        ai = content::traffic::BuildAIBus(world(), nullptr, route, 0, {0, 0.05f, 0}, {0, 0, 1}, o);
        ai->go().SetActive(true);
        car = ai->carController;
        return ai;
    }
    // A standing vehicle: a solid box on the traffic layer, its back at z.
    GameObject* Vehicle(float x, float z, Vec3 size = {1.8f, 1.5f, 4}) {
        GameObject* o = world().CreateObject("Car");
        o->layer = ::traffic::kTrafficLayer;
        o->SetPosition({x, size.y * 0.5f + 0.2f, z + size.z * 0.5f});
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    // A red-light zone across the lane, its near side at z, facing the bus's way (on while active).
    GameObject* RedZone(float z) {
        GameObject* o = world().CreateObject("RedZone");
        o->tag = "TrafficLamp";
        o->layer = ::traffic::kRedZoneLayer;
        o->SetPosition({0, 0, z + 1.5f});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({6, 4, 3});
        box->SetCenter({0, 2, 0});
        box->SetTrigger(true);
        return o;
    }
    void Seconds(float s) {
        for (long i = 0; i < std::lround(s / world().fixedDeltaTime()); ++i)
            world().Step(world().fixedDeltaTime());
    }
    float Nose() const { return ai->go().position().z + kNose; }

    vehicle::AIRoute* route = nullptr;
    ZolvikBusAI* ai = nullptr;
    vehicle::CarController* car = nullptr;
};

TEST_F(AIBusTest, KeepsItsDistanceBehindAVehicleAndGoesOnWhenTheWayIsClear) {
    Bus();
    GameObject* ahead = Vehicle(0, 200);
    float gapAtFirstBrake = -1, speedAtFirstBrake = 0, rayAtFirstBrake = 0;
    bool touched = false;
    for (int i = 0; i < 40 * 50; ++i) {
        world().Step(world().fixedDeltaTime());
        if (gapAtFirstBrake < 0 && ai->inBrakeZone) {
            gapAtFirstBrake = 200 - Nose();
            speedAtFirstBrake = car->speed;
            rayAtFirstBrake = ai->brakeRayLength;
        }
        touched = touched || Nose() > 199.9f;
    }
    ASSERT_GT(gapAtFirstBrake, 0) << "it braked for the vehicle";
    EXPECT_GT(speedAtFirstBrake, 30);
    // The forward ray starts at the nose and reaches speed × 0.6 + 2.5 m.
    EXPECT_NEAR(rayAtFirstBrake, speedAtFirstBrake * 0.6f + 2.5f, 0.5f);
    EXPECT_NEAR(gapAtFirstBrake, rayAtFirstBrake, 1.5f);
    EXPECT_FALSE(touched);
    EXPECT_LT(car->speed, 0.5f);
    EXPECT_GT(200 - Nose(), 0.5f);
    EXPECT_LT(200 - Nose(), 3.0f) << "it closed up to its standing distance";
    EXPECT_EQ(ai->maximumSpeedInBrakeZone, 0);
    EXPECT_EQ(car->gasInput, 0);

    world().Destroy(ahead);
    Seconds(8);
    EXPECT_FALSE(ai->inBrakeZone);
    EXPECT_GT(car->speed, 15) << "under way again";
}

TEST_F(AIBusTest, StopsBeforeARedLightAndGoesOnAtGreen) {
    Bus();
    GameObject* zone = RedZone(150);
    Seconds(35);
    EXPECT_LT(car->speed, 0.5f);
    EXPECT_TRUE(ai->heldAtRedLight);
    EXPECT_EQ(ai->redLightStops, 1);
    EXPECT_FALSE(ai->inTrafficLamp) << "it stood before the zone, not in it";
    EXPECT_LT(Nose(), 150);
    EXPECT_GT(Nose(), 146);
    // A queue stands still before a red light: the stuck recovery never backs it up.
    EXPECT_EQ(car->direction, 1);

    zone->SetActive(false);  // green
    Seconds(10);
    EXPECT_FALSE(ai->heldAtRedLight);
    EXPECT_GT(Nose(), 170) << "through the junction";
    EXPECT_EQ(ai->redLightStops, 1);
}

TEST_F(AIBusTest, ALightTurningRedOverTheBusLetsItDriveOnAndGreenReleasesTheZone) {
    Bus();
    GameObject* zone = RedZone(120);
    zone->SetActive(false);
    // Till the bus is over the line, then red.
    while (Nose() < 121.5f) world().Step(world().fixedDeltaTime());
    zone->SetActive(true);
    world().Step(world().fixedDeltaTime());
    world().Step(world().fixedDeltaTime());
    EXPECT_TRUE(ai->inTrafficLamp);
    const float speedIn = car->speed;
    EXPECT_GT(speedIn, 20);
    Seconds(0.2f);
    EXPECT_GT(car->speed, speedIn - 3) << "it came in driving and keeps driving";
    zone->SetActive(false);  // a switched-off zone reports no exit
    world().Step(world().fixedDeltaTime());
    world().Step(world().fixedDeltaTime());
    EXPECT_FALSE(ai->inTrafficLamp);
}

TEST_F(AIBusTest, ReversesToGetUnstuckOnlyWhenAllowedAndNeverInARedLightZone) {
    struct Case {
        bool canReverse, inLampZone, expectReverse;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "canReverse " << c.canReverse << " in zone " << c.inLampZone);
        TearDown();
        SetUp();
        // A wall the forward ray does not see (not a vehicle) just ahead of the nose.
        GameObject* wall = world().CreateObject("Wall");
        wall->SetPosition({0, 2, kNose + 3});
        wall->AddComponent<engine::BoxCollider>()->SetSize({8, 4, 1});
        Bus()->canReverse = c.canReverse;
        ai->inBrakeZone = false;
        if (c.inLampZone) RedZone(-4);  // round the bus's middle, on
        bool reversedAtStepEnd = false;
        for (int i = 0; i < 12 * 50; ++i) {
            world().Step(world().fixedDeltaTime());
            reversedAtStepEnd = reversedAtStepEnd || car->direction < 0;
        }
        EXPECT_EQ(ai->inTrafficLamp, c.inLampZone);
        EXPECT_EQ(reversedAtStepEnd, c.expectReverse);
    }
}

TEST_F(AIBusTest, CallsAtAStopInItsDirectionThenDrivesOn) {
    struct Case {
        float stopHeading;  // degrees: 0 along the bus's way, 180 the stop of the other carriageway
        int calls;
    };
    for (const Case c : {Case{0, 1}, Case{180, 0}}) {
        SCOPED_TRACE(c.stopHeading);
        TearDown();
        SetUp();
        GameObject* root = world().CreateObject("Stop");
        root->SetPositionAndRotation({-1.75f, 0, 120}, engine::Euler(0, c.stopHeading, 0));
        content::stops::WireHalte(world(), root, 3.5f, {});
        Bus();
        auto* dwell = ai->go().GetComponent<BusStopDwell>();
        dwell->dwellTime = 5;
        float stoodFor = 0, stoodAt = 0;
        for (int i = 0; i < 40 * 50; ++i) {
            world().Step(world().fixedDeltaTime());
            if (dwell->state == BusStopDwell::State::Standing) {
                stoodFor += world().fixedDeltaTime();
                stoodAt = ai->go().position().z;
                EXPECT_LT(car->speed, 0.5f);
            }
        }
        EXPECT_EQ(dwell->calls, c.calls);
        EXPECT_TRUE(car->canControl) << "the driver has the controls back";
        if (c.calls == 0) continue;
        EXPECT_NEAR(stoodFor, 5, 0.1f);
        EXPECT_NEAR(stoodAt, 120, content::stops::kStopAreaLength * 0.5f + kNose) << "at the stop";
        EXPECT_GT(ai->go().position().z, 200) << "and on along its route";
    }
}

TEST_F(AIBusTest, OvertakingBusSteersRoundAVehicleOnItsRight) {
    Bus(true);
    EXPECT_EQ(ai->layerMask, ai->obstacleLayers | ai->vehicleLayer);
    Vehicle(2.4f, 120);  // a parked car, its left edge 0.5 m right of the bus's middle line
    float leftmost = 0, leastRayInput = 0;
    bool struck = false;
    for (int i = 0; i < 25 * 50; ++i) {
        world().Step(world().fixedDeltaTime());
        leftmost = std::min(leftmost, ai->go().position().x);
        leastRayInput = std::min(leastRayInput, ai->rayInput);
        const float z = ai->go().position().z;
        // Beside the car: the bus's right side (x + 1.25) must stay clear of its left (x 1.5).
        if (z + kNose > 120 && z - kNose < 124) struck = struck || ai->go().position().x + 1.25f > 1.5f;
    }
    EXPECT_LT(leastRayInput, -0.1f) << "the car on the right pushed the steering left";
    EXPECT_LT(leftmost, -0.5f);
    EXPECT_FALSE(struck);
    EXPECT_GT(ai->go().position().z, 200) << "past it";
}

TEST_F(AIBusTest, ItsLineSwitchesItOffWhileThePlayerIsFarAndOnWhereItStoodWhenNear) {
    GameObject* player = world().CreateObject("Player");
    player->tag = "Player";
    player->SetPosition({0, 0, 100});
    Bus();
    auto* keeper = world().CreateObject("Line")->AddComponent<BusLineKeeper>();
    keeper->buses = {ai->gameObject()};
    Seconds(5);
    EXPECT_TRUE(ai->go().activeSelf()) << "near the player it drives";

    player->SetPosition({0, 0, 2000});
    Seconds(1.5f);
    EXPECT_FALSE(ai->go().activeSelf());
    const Vec3 leftAt = ai->go().position();
    Seconds(10);
    EXPECT_EQ(ai->go().position(), leftAt) << "off, it goes nowhere";

    player->SetPosition(leftAt + Vec3{0, 0, 100});
    Seconds(8);
    EXPECT_TRUE(ai->go().activeSelf());
    EXPECT_EQ(keeper->wakes, 1);
    EXPECT_GT(ai->go().position().z - leftAt.z, 20) << "under way again from where it stood";
    EXPECT_NEAR(ai->go().position().x, 0, 0.5f);
}

}  // namespace
