/*
 * Drives the wheel-based car driver through single frames and checks what it decides: braking or
 * avoiding from its rays, target torque, steering, waypoint arrival and which axle pulls. The
 * first fixture sets the speed by hand and calls Update directly, so each result follows from one
 * known input. The second spawns vehicles through the registry and checks that a delayed,
 * restarted, cancelled or route-end recycle keeps the active count and the pool in step.
 */
#include "traffic/ai_wheel_drive.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"
#include "traffic/ai_manager.h"
#include "traffic/object_pool.h"
#include "traffic/waypoint.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// A driver with four wheel components (two ahead of the middle, two behind) and no body: each Tick
// runs one frame of the driver with the speed it measured last given by hand.
class AIWheelDriveTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        car = world().CreateObject("Car");
        // Held inactive until the wheels exist and the limits are set, so that Start runs on a
        // complete car in the first frame.
        car->SetActive(false);
        // Creation order matters: FrontTorque and RearTorque read wheels 0 and 2 and count on FL,
        // FR, RL, RR.
        for (auto [name, z] : {std::pair{"FL", 1.3f}, {"FR", 1.3f}, {"RL", -1.3f}, {"RR", -1.3f}}) {
            GameObject* o = world().CreateObject(name, car);
            // The second letter of the name picks the side: "RL" gives x = -0.7, "RR" gives +0.7.
            o->localPosition = {name[1] == 'L' ? -0.7f : 0.7f, 0.5f, z};
            o->AddComponent<vehicle::WheelCollider>();
        }
        ai = car->AddComponent<AIWheelDrive>();
        ai->longRayLength = 10;
        ai->mediumRayLength = 6;
        ai->shortRayLength = 3;
        ai->maxSpeed = 40;
        car->SetActive(true);
        Frames(1);  // Start gathers the wheels
    }
    // No world step runs here, so colliders moved or removed by a test must be synced by hand
    // before the rays can be relied on.
    void Tick(float speedKmh) {
        ai->currentSpeed = speedKmh;
        ai->Update();
    }
    // The box is 1 m deep, so its near face lies 0.5 m before the given z: an obstacle at z 8
    // starts at 7.5, inside the 10 m ray.
    GameObject* Obstacle(const Vec3& at) {
        GameObject* o = world().CreateObject("Obstacle");
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 1});
        engine::Physics::SyncTransforms(world());
        return o;
    }
    Waypoint* WaypointAt(const Vec3& at) {
        GameObject* o = world().CreateObject("Waypoint");
        o->SetPosition(at);
        return o->AddComponent<Waypoint>();
    }
    float FrontTorque() const { return ai->m_Wheels[0]->motorTorque; }
    float RearTorque() const { return ai->m_Wheels[2]->motorTorque; }

    GameObject* car = nullptr;
    AIWheelDrive* ai = nullptr;
};

TEST_F(AIWheelDriveTest, NormalModeBrakesForAnObstacleWhileMovingAndReleasesWhenClear) {
    ASSERT_EQ(ai->m_Wheels.size(), 4u);
    ai->driveType = DriveType::AllWheelDrive;
    GameObject* wall = Obstacle({0, 0.5f, 8});
    Tick(20);
    EXPECT_TRUE(ai->braking);
    EXPECT_EQ(ai->targetTorque, 0);
    for (auto* w : ai->m_Wheels) {
        EXPECT_EQ(w->brakeTorque, ai->brakeTorque);
        EXPECT_EQ(w->motorTorque, 0);
    }
    world().DestroyImmediate(wall);
    engine::Physics::SyncTransforms(world());
    Tick(20);
    EXPECT_FALSE(ai->braking);
    EXPECT_EQ(ai->targetTorque, ai->maxTorque);
    for (auto* w : ai->m_Wheels) EXPECT_EQ(w->brakeTorque, 0);
}

TEST_F(AIWheelDriveTest, NormalModeObstacleWhileStandingLeavesTheBrakesAsTheyWere) {
    Obstacle({0, 0.5f, 8});
    Tick(0);
    EXPECT_EQ(ai->targetTorque, 0);
    EXPECT_FALSE(ai->braking);
    // The tick before showed that a standing car does not raise the flag; starting from true shows
    // that a car rolling back does not drop it either.
    ai->braking = true;
    Tick(-2);  // rolling back
    EXPECT_TRUE(ai->braking);
}

TEST_F(AIWheelDriveTest, RaysReachAsTheirModeSays) {
    struct Case {
        bool canAvoid;
        Vec3 obstacle;
        bool seen;
    };
    // Normal: 10 m straight ahead, 6 m at ±25°. Avoid: 10 m at ±7°, 3 m at ±80°.
    const Case cases[] = {
        {false, {0, 0.5f, 9.5f}, true},    {false, {0, 0.5f, 11}, false},
        {false, {2.3f, 0.5f, 4.6f}, true}, {false, {3.4f, 0.5f, 7.3f}, false},
        {true, {1.8f, 0.5f, 0.4f}, true},  {true, {4.0f, 0.5f, 0.4f}, false},
        {true, {1.1f, 0.5f, 9.0f}, true},  {true, {0, 0.5f, 11}, false},
    };
    // The posts sit close to a ray's line, just inside or outside its reach. For example (2.3,
    // 4.6) is 5.1 m away at about 27°, within the 6 m ray, while (3.4, 7.3) is 8.0 m away at 25°
    // and beyond it. Sideways, x 1.8 is within the 3 m ray and x 4.0 is not.
    for (const Case& c : cases) {
        ai->canAvoid = c.canAvoid;
        // One car serves all cases, so a brake flag left by the last one must not count. The
        // avoiding flag is not reset: each avoid case that expects nothing follows one that saw a
        // post, so the driver has to clear it itself.
        ai->braking = false;
        // A marker value differing from 0, so that a torque cut in avoid mode would show.
        ai->targetTorque = 123;
        GameObject* o = world().CreateObject("Post");
        o->SetPosition(c.obstacle);
        o->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 2, 0.3f});
        engine::Physics::SyncTransforms(world());
        Tick(20);
        const bool seen = c.canAvoid ? ai->avoiding : ai->braking;
        EXPECT_EQ(seen, c.seen) << "avoid " << c.canAvoid << " at " << c.obstacle.x << "," << c.obstacle.z;
        if (c.canAvoid && c.seen) {
            EXPECT_EQ(ai->targetTorque, 123) << "avoid mode keeps the torque";
        }
        world().DestroyImmediate(o);
        engine::Physics::SyncTransforms(world());
    }
}

TEST_F(AIWheelDriveTest, TorqueRuleAtMaxSpeedAndInSharpTurns) {
    Tick(39.9f);
    EXPECT_EQ(ai->targetTorque, ai->maxTorque);
    Tick(40);
    EXPECT_EQ(ai->targetTorque, 0) << "no torque at exactly maxSpeed";

    // A waypoint 60° to the right: the target steer is 30·sin 60° ≈ 26 > 15.
    ai->waypoint = WaypointAt({20 * std::sin(glm::radians(60.0f)), 0, 20 * std::cos(glm::radians(60.0f))});
    // The waypoint is 20 m off, outside the arrival radius, so it stays the target through these
    // ticks.
    Tick(15);  // this frame's steering sets the angle the next frame's sensing looks at
    EXPECT_NEAR(ai->targetSteerAngle, 30 * std::sin(glm::radians(60.0f)), 0.01f);
    Tick(15);
    EXPECT_EQ(ai->targetTorque, 0);
    // The steer target is still about 26, so only the lower speed can bring the torque back.
    Tick(10);
    EXPECT_EQ(ai->targetTorque, ai->maxTorque) << "at 10 km/h the turn does not cut the torque";
}

TEST_F(AIWheelDriveTest, ArrivalRadiusAndAvoidingTriplesIt) {
    Waypoint* next = WaypointAt({0, 0, 40});
    Waypoint* at5 = WaypointAt({0, 0, 5});
    at5->nextTargets = {next};
    ai->waypoint = at5;
    Tick(10);
    EXPECT_EQ(ai->waypoint, at5) << "exactly arriveDistance away is not yet there";
    // Arrival needs a distance strictly below 5 m: 5 fails, 4.9 passes.
    at5->go().SetPosition({0, 0, 4.9f});
    Tick(10);
    EXPECT_EQ(ai->waypoint, next);

    // Avoid mode with something beside the car: a waypoint 14 m away counts as reached.
    Waypoint* at14 = WaypointAt({0, 0, 14});
    at14->nextTargets = {next};
    ai->waypoint = at14;
    ai->canAvoid = true;
    // The box is 2 m wide, so its near side is at x = 1, within reach of the 3 m side rays.
    Obstacle({2.0f, 0.5f, 0.3f});
    // A single tick must both notice the obstacle and pass the waypoint, so sensing has to come
    // before the arrival check: 14 m is within 3 × 5 = 15 but not within 5.
    Tick(10);
    EXPECT_TRUE(ai->avoiding);
    EXPECT_EQ(ai->ArriveDistance(), 15);
    EXPECT_EQ(ai->waypoint, next);
}

TEST_F(AIWheelDriveTest, DriveTypePutsTorqueOnItsAxle) {
    struct Case {
        DriveType type;
        bool front, rear;
    };
    for (const Case& c :
         {Case{DriveType::RearWheelDrive, false, true}, Case{DriveType::FrontWheelDrive, true, false},
          Case{DriveType::AllWheelDrive, true, true}}) {
        // The same car changes type between cases, so an axle that pulled before must be set back
        // to 0. With all wheels driven, each axle gets the full maxTorque, not a share.
        ai->driveType = c.type;
        Tick(5);
        EXPECT_EQ(FrontTorque(), c.front ? ai->maxTorque : 0) << static_cast<int>(c.type);
        EXPECT_EQ(RearTorque(), c.rear ? ai->maxTorque : 0) << static_cast<int>(c.type);
    }
}

TEST_F(AIWheelDriveTest, SteeringFollowsTheWaypointAtTurnSpeed) {
    ai->waypoint = WaypointAt({-10, 0, 10});  // 45° to the left
    ai->turnSpeed = 3;
    // A real step is needed here because the turn depends on frame time: 3 × 0.1 s = 0.3 of the
    // 21.2° target, about 6.4° to the left.
    world().Step(0.1f);
    EXPECT_NEAR(ai->targetSteerAngle, -30 * std::sin(glm::radians(45.0f)), 0.01f);
    // One frame of 0.1 s moves the front wheels 30 % of the way.
    EXPECT_NEAR(ai->m_Wheels[0]->steerAngle, 0.3f * ai->targetSteerAngle, 0.05f);
    EXPECT_EQ(ai->m_Wheels[2]->steerAngle, 0) << "rear wheels do not steer";
}

// Recycling through the registry and the pool.
class AIWheelDriveRecycleTest : public testkit::WorldTest {};

// The registry stores pointers to this prefab and the pool is counted by it, so it must outlive
// both; namespace scope ensures that.
const engine::Prefab kPlainCar{"PlainCar", [](engine::World& w) {
                                   GameObject* o = w.CreateObject("PlainCar");
                                   o->AddComponent<AIWheelDrive>();
                                   return o;
                               }};

TEST_F(AIWheelDriveRecycleTest, RestartedRecycleRunsOnceAfterTheLastDelayAndCancelStopsIt) {
    auto* registry = world().CreateObject("AIManager")->AddComponent<AIManager>();
    // All entries are the same prefab, so the vehicle is a plain car whichever entry is used.
    registry->ais = {&kPlainCar, &kPlainCar, &kPlainCar};
    Frames(1);
    AIWheelDrive* car = AIManager::AI();
    ASSERT_TRUE(car);
    EXPECT_EQ(registry->spawnedAI, 1);

    car->StartRecycle(5);
    world().Advance(2);
    // The restart at 2 s moves the recycle to 12 s. The checks then fall at 11.8 s, well past the
    // first call's 5 s, and at 12.2 s.
    car->StartRecycle(10);
    EXPECT_TRUE(car->recycling);
    world().Advance(9.8f);
    EXPECT_TRUE(car->go().activeSelf()) << "the first call's 5 s no longer count";
    world().Advance(0.4f);
    EXPECT_FALSE(car->go().activeSelf());
    EXPECT_EQ(registry->spawnedAI, 0);
    EXPECT_EQ(ObjectPool::Count(world(), kPlainCar), 1);
    // Waiting on gives a leftover timer the chance to fire; a second return would take the count
    // below 0.
    world().Advance(10);
    EXPECT_EQ(registry->spawnedAI, 0) << "counted back once";

    AIWheelDrive* again = AIManager::AI();
    ASSERT_EQ(again, car) << "the pool hands the same vehicle out again";
    again->StartRecycle(3);
    world().Advance(1);
    // Cancelled 1 s into a 3 s delay; the 5 s that follow run well past the moment it would have
    // fired.
    again->CancelRecycle();
    EXPECT_FALSE(again->recycling);
    world().Advance(5);
    EXPECT_TRUE(again->go().activeSelf());
    EXPECT_EQ(registry->spawnedAI, 1);
}

TEST_F(AIWheelDriveRecycleTest, AWaypointWithoutSuccessorSendsTheVehicleBackToThePool) {
    auto* registry = world().CreateObject("AIManager")->AddComponent<AIManager>();
    registry->ais = {&kPlainCar, &kPlainCar, &kPlainCar};
    Frames(1);
    AIWheelDrive* car = AIManager::AI();
    ASSERT_TRUE(car);
    auto* end = world().CreateObject("End")->AddComponent<Waypoint>();
    // At 2 m the waypoint is inside the 5 m arrival radius, so the driver reaches it at once and
    // finds no next target.
    end->go().SetPosition({0, 0, 2});
    car->waypoint = end;
    Frames(2);
    EXPECT_FALSE(car->go().activeSelf());
    EXPECT_EQ(registry->spawnedAI, 0);
}

}  // namespace
