// The waypoint-following bus driver (its throttle, brake and steering rules, and its two ways of
// sensing) and the kinematic mover that turns toward one waypoint.

#include "traffic/zolvik_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/vehicle/bus_tuning.h"
#include "testkit/testkit.h"
#include "traffic/waypoint.h"
#include "traffic/zolvik_ai2.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Each test gets a flat 6000 m square of ground and a city bus at the origin facing +Z, so a
// waypoint at {0, 0, z} lies straight ahead. The vehicle must be built before ZolvikAI is added,
// because the driver is expected to hold its controller as soon as it exists.
class ZolvikAITest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto mesh = std::make_shared<engine::Mesh>();
        const float h = 3000;
        mesh->positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        world().CreateObject("Ground")->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
        GameObject* bus = world().CreateObject("Bus");
        bus->SetPosition({0, 0.05f, 0});
        car = vehicle::BuildVehicle(*bus, vehicle::CityBusTuning());
        ai = bus->AddComponent<ZolvikAI>();
    }
    Waypoint* Point(Vec3 at) {
        GameObject* o = world().CreateObject("Waypoint");
        o->SetPosition(at);
        return o->AddComponent<Waypoint>();
    }
    GameObject* Box(Vec3 at, bool trigger) {
        GameObject* o = world().CreateObject("Box");
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({6, 3, 1});
        box->SetTrigger(trigger);
        return o;
    }
    vehicle::CarController* car = nullptr;
    ZolvikAI* ai = nullptr;
};

TEST_F(ZolvikAITest, TakesTheControllerOverAtCreation) {
    EXPECT_EQ(ai->carController, car);
    EXPECT_TRUE(car->aiControlled);
}

TEST_F(ZolvikAITest, ThrottleBrakeAndSteeringFollowSpeedAndBearing) {
    struct Case {
        const char* what;
        float speed, bearingDeg;
        bool limit;
        float gasRequest;  // what the navigation asked for, fed into the inputs when >= 0
        float wantGas, wantBrake, wantSteer;
    };
    // With a limit of 50 the throttle is capped by the share of the last tenth still free: at 47.5
    // that is (50 − 47.5) / 5 = 0.5, at 45 a full 1 and at 50 nothing.
    const Case cases[] = {
        {"limited, well under the limit", 45, 0, true, 1, 1, 0, 0},
        {"limited, half way into the last tenth", 47.5f, 0, true, 1, 0.5f, 0, 0},
        {"limited, at the limit", 50, 0, true, 1, 0, 0, 0},
        {"free road at 20 km/h", 20, 0, false, -1, 0.5f, 0, 0},
        {"crawling", 5, 0, false, -1, 1, 0, 0},
        // sin 32.23° × 1.5 = 0.8: a quarter of the steering as brake at 25 km/h and above.
        {"steering 0.8 at 30 km/h", 30, 32.23f, false, -1, 0.5f, 0.2f, 0.8f},
        {"steering 0.8 at 20 km/h", 20, 32.23f, false, -1, 0.5f, 0, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float a = glm::radians(c.bearingDeg);
        // Bearing runs from +Z toward +X, hence sine for x and cosine for z. At 100 m the point is
        // outside the default pass radius, so Navigation steers at it and keeps it.
        ai->currentWaypoint = Point({100 * std::sin(a), 0, 100 * std::cos(a)});
        ai->limitSpeed = c.limit;
        ai->maximumSpeed = 50;
        ai->smoothedSteer = false;
        ai->inBrakeZone = false;
        ai->rayInput = 0;
        car->speed = c.speed;
        car->changingGear = false;
        ai->Navigation();
        // Set after Navigation, which writes gasInput itself, and before ApplyInputs, so the limit
        // cases test the cap against a full request; −1 keeps what Navigation asked for.
        if (c.gasRequest >= 0) ai->gasInput = c.gasRequest;
        ai->ApplyInputs(0.02f);
        EXPECT_NEAR(car->gasInput, c.wantGas, 1e-3f);
        EXPECT_NEAR(car->brakeInput, c.wantBrake, 2e-3f);
        EXPECT_NEAR(car->steerInput, c.wantSteer, 2e-3f);
    }
}

TEST_F(ZolvikAITest, InABrakeZoneItHoldsTheZoneSpeed) {
    struct Case {
        float speed, wantGas, wantBrake;
    };
    ai->currentWaypoint = Point({0, 0, 100});
    ai->inBrakeZone = true;
    ai->maximumSpeedInBrakeZone = 20;
    // The expected values follow (20 − speed) / 20, positive as gas and negative as brake: at 30
    // that is −10 / 20, a brake of 0.5, and at 45 it is −1.25, cut to a full brake.
    for (const Case c : {Case{10, 0.5f, 0}, Case{20, 0, 0}, Case{30, 0, 0.5f}, Case{45, 0, 1}}) {
        SCOPED_TRACE(c.speed);
        car->speed = c.speed;
        ai->Navigation();
        EXPECT_NEAR(ai->gasInput, c.wantGas, 1e-4f);
        EXPECT_NEAR(ai->brakeInput, c.wantBrake, 1e-4f);
    }
}

TEST_F(ZolvikAITest, PassesAWaypointByHorizontalDistanceWhateverItsHeight) {
    Waypoint* after = Point({0, 0, 200});
    // 39 m away on the ground but √(39² + 10²) ≈ 40.3 m in a straight line, so a pass radius of 40
    // takes it only if height is ignored.
    Waypoint* high = Point({0, 10, 39});
    high->nextTargets = {after};
    ai->currentWaypoint = high;
    ai->Navigation();
    EXPECT_EQ(ai->currentWaypoint, after);
    ai->currentWaypoint = Point({0, 0, 41});
    ai->Navigation();
    EXPECT_NE(ai->currentWaypoint, after);
}

TEST_F(ZolvikAITest, SensingSlowsForWhatLiesAcrossThePath) {
    struct Case {
        const char* what;
        bool canOvertake, trigger;
        float z;  // the box's distance ahead of the bus's middle
        bool wantBrakeZone;
    };
    const Case cases[] = {
        // Brake check: 14 m straight ahead, triggers included.
        {"brake check, a trigger zone at 10 m", false, true, 10, true},
        {"brake check, a wall at 10 m", false, false, 10, true},
        {"brake check, a wall at 17 m", false, false, 17, false},
        // The fan: a wall across the path meets both ±7° rays; triggers never count.
        {"fan, a wall at 12 m", true, false, 12, true},
        {"fan, a trigger zone at 12 m", true, true, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box is 6 m wide. At 12 m a 7° ray is 12 × tan 7° ≈ 1.5 m off the centre line, inside
        // the 3 m half-width, so both rays of the fan meet it.
        GameObject* box = Box({0, 1, c.z}, c.trigger);
        world().Step(world().fixedDeltaTime());  // the box in the physics world
        ai->canOvertake = c.canOvertake;
        // Starts from the opposite answer, so Sensing has to write the flag both when it sets and
        // when it clears it.
        ai->inBrakeZone = !c.wantBrakeZone;
        ai->Sensing();
        EXPECT_EQ(ai->inBrakeZone, c.wantBrakeZone);
        world().DestroyImmediate(box);
    }
}

TEST_F(ZolvikAITest, DrivesAChainOfWaypointsAndStandsWhereItEnds) {
    // A gentle right-hand curve of waypoints every 30 m, then the end of the path.
    std::vector<Waypoint*> chain;
    // The points lie on a circle of radius 400 m around {400, 0, 0}, 4° or about 27.9 m apart, 335
    // m in all. Each one is linked from the one before; the last has no next target, which ends
    // the path.
    for (int i = 1; i <= 12; ++i) {
        const float a = glm::radians(4.0f * static_cast<float>(i));
        chain.push_back(Point({400 * (1 - std::cos(a)), 0, 400 * std::sin(a)}));
        if (i > 1) chain[chain.size() - 2]->nextTargets = {chain.back()};
    }
    ai->currentWaypoint = chain.front();
    ai->nextWaypointPassRadius = 15;
    ai->limitSpeed = true;
    ai->maximumSpeed = 40;
    // 3000 fixed steps are 60 s at 0.02 s each. At 40 km/h (11.1 m/s) the 335 m take about 30 s,
    // which leaves time to stop.
    for (int i = 0; i < 60 * 50; ++i) world().Step(world().fixedDeltaTime());
    EXPECT_EQ(ai->currentWaypoint, nullptr) << "every waypoint passed";
    EXPECT_LT(glm::distance(ai->go().position(), chain.back()->go().position()), 40.0f);
    EXPECT_LT(car->speed, 0.5f) << "standing at the end of its path";
}

TEST_F(ZolvikAITest, KinematicMoverTurnsTowardItsWaypointAtTheSineOfTheBearing) {
    GameObject* o = world().CreateObject("Shuttle");
    auto* mover = o->AddComponent<ZolvikAI2>();
    mover->wp = Point({100, 0, 0});  // straight to the right
    const float dt = world().fixedDeltaTime();
    world().Step(dt);
    EXPECT_NEAR(mover->newsteer, 45, 0.01f);
    const Vec3 f = o->forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, 45 * dt, 0.01f) << "at most maxSteerAngle × dt per step";
    EXPECT_NEAR(o->position().z, 2 * dt, 1e-3f);

    mover->wp = Point({-100, 0, o->position().z});  // now on its left
    world().Step(dt);
    EXPECT_LT(mover->newsteer, 0);
    mover->speed = 500;
    const Vec3 before = o->position();
    world().Step(dt);
    EXPECT_NEAR(glm::distance(before, o->position()), ZolvikAI2::kMaxStep, 1e-3f);

    // A quarter turn toward a point far to the side takes at least 90 / 45 = 2 s.
    o->SetPositionAndRotation({0, 0, 0}, engine::Euler(0, 0, 0));
    // With no speed it turns on the spot. The rate falls with the sine of the angle left, so it
    // nears 90° ever more slowly; the loop therefore stops at 89.5°, after about 6.9 s, and the
    // bound on t ends a stalled turn.
    mover->speed = 0;
    mover->wp = Point({1000, 0, 0});
    float t = 0;
    while (std::atan2(o->forward().x, o->forward().z) * 57.29578f < 89.5f && t < 10) {
        world().Step(dt);
        t += dt;
    }
    EXPECT_GE(t, 2.0f);
    EXPECT_LT(t, 10.0f);
}

}  // namespace
