/*
 * Runs a pooled, waypoint-following car through simulated time and checks how it senses obstacles,
 * stops, turns, expires and spins its wheels. The fixture creates the pool before it spawns the
 * car, so a car that recycles itself is switched off but stays readable. Its first target is far
 * ahead, which keeps arrival out of the tests that are about something else. The stall detector
 * tests at the end build their own world with a bare body and count how often the event is raised.
 */
#include "traffic/simple_ai.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"
#include "traffic/ai_manager.h"
#include "traffic/ai_wheel.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/object_pool.h"
#include "traffic/stall_detector.h"
#include "traffic/waypoint.h"

namespace {

using engine::GameObject;
using engine::Vec3;

const engine::Prefab kSimpleCar{"SimpleCar", [](engine::World& w) {
                                    GameObject* o = w.CreateObject("SimpleCar");
                                    // The car stays inactive until its collider, body, driver and
                                    // wheel are all in place, so nothing is enabled on a
                                    // half-built car.
                                    o->SetActive(false);
                                    o->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4});
                                    o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
                                    auto* ai = o->AddComponent<SimpleAI>();
                                    GameObject* wheel = w.CreateObject("Wheel", o);
                                    // With this vector a speed of 10 turns the wheel 10 degrees a
                                    // frame; the wheel test relies on that ratio.
                                    wheel->AddComponent<AIWheel>()->rotation = {1, 0, 0};
                                    (void)ai;
                                    o->SetActive(true);
                                    return o;
                                }};

class SimpleAITest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Has to come before the spawn. A car spawned without a pool is destroyed on recycling,
        // and the tests read `car` after that moment.
        ObjectPool::CreatePool(world(), kSimpleCar);
        // At the starting speed of 20 the car would need 250 s to get there.
        far = Point({0, 0, 5000});
        car = ObjectPool::Spawn<SimpleAI>(world(), kSimpleCar);
        car->waypoint = far;
        car->speed = 20;
    }
    // Without `next` the waypoint is the end of the road, and a car that reaches it goes back to
    // the pool.
    Waypoint* Point(const Vec3& at, Waypoint* next = nullptr) {
        GameObject* o = world().CreateObject("Waypoint");
        o->SetPosition(at);
        auto* w = o->AddComponent<Waypoint>();
        if (next) w->nextTargets = {next};
        return w;
    }
    Waypoint* far = nullptr;
    SimpleAI* car = nullptr;
};

TEST_F(SimpleAITest, SlowsForAnObstacleAtTheSideAndCreepsBackWhenItIsGone) {
    // A wall along the right-hand side 2 m out: within the +25° ray's reach (2.1 m), clear of the
    // ±7° rays (1 m).
    GameObject* post = world().CreateObject("Wall");
    // The near face is at x = 2.1 - 0.1 = 2.0. The car's half width is 0.9, so it passes without
    // touching, and only the side ray reacts.
    post->SetPosition({2.1f, 0.5f, 20});
    post->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 2, 40});
    const float z0 = car->go().position().z;
    world().Advance(0.5f);
    // Easing at 2.5 per second for 0.5 s leaves a share of e^-1.25, about 0.29, so the speed
    // should be near 5.7. The bound of 8 leaves room for the frame steps.
    EXPECT_LT(car->speed, 20 * 0.4f) << "eased toward 0 at 2.5 per second";
    EXPECT_GT(car->go().position().z, z0) << "still moving";
    const float slow = car->speed;
    world().DestroyImmediate(post);
    world().Advance(5);
    // The share of the lost speed won back in 5 s. The expected 0.63 is 1 - 1/e, what an
    // exponential approach covers in one time constant, so recovery has a constant of about 5 s,
    // against 0.4 s for slowing down.
    const float regained = (car->speed - slow) / (car->maxSpeed - slow);
    EXPECT_NEAR(regained, 0.63f, 0.03f);
}

TEST_F(SimpleAITest, TouchingThePlayerStopsItForGood) {
    GameObject* bus = world().CreateObject("Bus");
    bus->tag = "Player";
    bus->SetPosition({0, 0.7f, 6});
    bus->AddComponent<engine::BoxCollider>()->SetSize({2.5f, 3, 4});
    bus->AddComponent<engine::Rigidbody>()->SetMass(10000);
    // The bus's near face is at z = 6 - 2 = 4 and the car's nose at 2. The high speed carries the
    // car over those 2 m although it senses the bus ahead.
    car->speed = 60;
    world().Advance(1);
    ASSERT_TRUE(car->isDamage);
    // With the bus gone the road is free, so a car that still stands is held by its damaged state
    // and not by its sensors.
    world().DestroyImmediate(bus);
    const Vec3 at = car->go().position();
    world().Advance(3);
    EXPECT_EQ(car->go().position(), at);
}

TEST_F(SimpleAITest, AWaypointWithoutSuccessorReturnsItToThePoolAtOnce) {
    Waypoint* end = Point({0, 0, 3});
    // The car takes over the waypoint's turning rate on arrival, before it is recycled. The value
    // is read back from the idle car below.
    end->targetAngularSpeed = 11;
    car->waypoint = end;
    Frames(1);
    EXPECT_FALSE(car->go().activeSelf());
    EXPECT_EQ(car->angularSpeed, 11);
    EXPECT_EQ(ObjectPool::Count(world(), kSimpleCar), 1);
}

TEST_F(SimpleAITest, TurnsAtMostAngularSpeedDegreesPerSecond) {
    car->waypoint = Point({1000, 0, 0});  // 90° to the right
    // With both speeds at 0 the car turns on the spot, so the direction to its target stays at 90°
    // for the whole test. A maxSpeed above 0 would let it pick up speed and move.
    car->speed = 0;
    car->maxSpeed = 0;
    world().Advance(10.5f);
    // At 8 degrees per second, for example, the car has turned 84 of 90 degrees by now, and cos 6°
    // is about 0.9945, below the bound. One second later the turn would be complete.
    EXPECT_LT(glm::dot(car->go().forward(), Vec3(1, 0, 0)), 0.996f) << "not round yet after 10.5 s";
    world().Advance(1.0f);
    EXPECT_NEAR(glm::dot(car->go().forward(), Vec3(1, 0, 0)), 1, 1e-3f);
}

TEST_F(SimpleAITest, LifetimeOfTwentySecondsCountsItBackUnlessCancelled) {
    auto* registry = world().CreateObject("AIManager")->AddComponent<AIManager>();
    // The car was spawned straight from the pool, so the count and the car's flag are set by hand
    // as if the registry had issued it. The flag is what lets its recycling lower the count.
    registry->spawnedAI = 1;
    car->countedByRegistry = true;
    // 19.9 s and then 20.1 s bracket the lifetime from both sides.
    world().Advance(19.9f);
    EXPECT_TRUE(car->go().activeSelf());
    world().Advance(0.2f);
    EXPECT_FALSE(car->go().activeSelf());
    EXPECT_EQ(registry->spawnedAI, 0);

    // The same object comes back for a second life. SetUp prepared only the first one, so the
    // waypoint is assigned again here.
    SimpleAI* again = ObjectPool::Spawn<SimpleAI>(world(), kSimpleCar);
    ASSERT_EQ(again, car);
    again->waypoint = far;
    again->CancelRecycle();
    // Longer than the 20 s lifetime, so the car would be back in the pool if the cancellation had
    // not worked.
    world().Advance(25);
    EXPECT_TRUE(again->go().activeSelf());
}

TEST_F(SimpleAITest, WheelsSpinWithSpeedWhileTheCarMayMove) {
    GameObject* wheel = car->go().Find("Wheel");
    // Speed already equals its maximum, so it stays at 10 and the wheel's angle grows evenly: 3
    // frames of 10 degrees make 30.
    car->maxSpeed = car->speed = 10;
    Frames(3);
    EXPECT_NEAR(glm::degrees(glm::angle(wheel->localRotation)), 30, 0.5f) << "10 degrees a frame";
    car->canMove = false;
    const engine::Quat before = wheel->localRotation;
    // Sensing something would set canMove again only on a free road; keep the road blocked.
    GameObject* wall = world().CreateObject("Wall");
    wall->SetPosition({0, 0.5f, 4});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 2, 0.5f});
    Frames(3);
    EXPECT_EQ(wheel->localRotation, before);
}

TEST(StallDetectorTest, RaisesOnceAfterStandingForItsTimeAndRearmsWhenMoving) {
    testkit::ResetAll();
    engine::World w;
    GameObject* o = w.CreateObject("Car");
    auto* rb = o->AddComponent<engine::Rigidbody>();
    // There is no ground in this world. With gravity on, the body would fall and never count as
    // standing.
    rb->SetUseGravity(false);
    auto* stall = o->AddComponent<StallDetector>();
    stall->stallTime = 4;
    int raised = 0;
    stall->OnStall.AddBound([&] { ++raised; });
    w.Advance(3.9f);
    EXPECT_EQ(raised, 0);
    w.Advance(0.2f);
    EXPECT_EQ(raised, 1);
    // Long enough for two more stall times, yet the count stays at 1: a continued standstill
    // raises the event once.
    w.Advance(10);
    EXPECT_EQ(raised, 1);
    // Moving is what arms the detector again. The second standstill then lasts 4.2 s, just over
    // the 4 s limit, and gives the second event.
    rb->SetVelocity({0, 0, 5});
    w.Advance(0.5f);
    rb->SetVelocity({0, 0, 0});
    w.Advance(4.2f);
    EXPECT_EQ(raised, 2);
}

TEST(StallDetectorTest, AVehicleStandingWhileItsDriverDrivesIsWedgedSooner) {
    testkit::ResetAll();
    engine::World w;
    GameObject* o = w.CreateObject("Car");
    o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* driver = o->AddComponent<AIWheelDrive>();
    driver->SetEnabled(false);  // the test sets what it drives
    auto* stall = o->AddComponent<StallDetector>();
    // Longer than any case below, so an event can come only from the shorter pushing time of 3 s.
    stall->stallTime = 30;
    stall->driver = driver;
    stall->pushingTime = 3;
    int raised = 0;
    stall->OnStall.AddBound([&] { ++raised; });
    struct Case {
        float torque;
        bool braking;
        float seconds;
        int raised;
    };
    // Waiting (no torque, or braking) is left to the long stall time; pushing is not.
    for (const Case& c : {Case{0, false, 5, 0}, Case{300, true, 5, 0}, Case{300, false, 3.2f, 1}}) {
        // Switching the object off and on separates the cases. Even added together they stand for
        // only about 13 s, well below the 30 s stall time.
        o->SetActive(false);
        o->SetActive(true);
        raised = 0;
        for (float t = 0; t < c.seconds; t += 0.1f) {
            // Torque and brake are written before each step, so the detector sees the case's
            // values during the whole standstill. Only the last case has torque without braking,
            // and its 3.2 s just exceed the pushing time.
            driver->targetTorque = c.torque;
            driver->braking = c.braking;
            w.Advance(0.1f);
        }
        EXPECT_EQ(raised, c.raised) << "torque " << c.torque << " braking " << c.braking;
    }
}

}  // namespace
