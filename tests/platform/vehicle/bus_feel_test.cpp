// The city bus drives like one: acceleration, top speed, braking distance, a city corner, no tipping.
// Each test prints what it measured ("measured: ...") so the figures can be read from the test log.

#include <gtest/gtest.h>

#include <cstdio>

#include "bus_kit.h"
#include "testkit/testkit.h"

using namespace vehicle_test;

namespace {

class BusFeel : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground(world());
        car = SpawnBus(world());
        Steps(world(), 50);  // settle on the springs
    }
    vehicle::CarController* car = nullptr;
};

TEST_F(BusFeel, ReachesFiftyInTwelveToFifteenSecondsShiftingUp) {
    std::vector<int> gears{car->currentGear};
    car->gasInput = 1;
    float t = 0, reached = -1;
    while (t < 30 && reached < 0) {
        Steps(world(), 1);
        t += world().fixedDeltaTime();
        if (car->currentGear != gears.back()) gears.push_back(car->currentGear);
        if (car->signedSpeed >= 50) reached = t;
    }
    std::printf("measured: 0-50 km/h in %.2f s, gears", reached);
    for (int g : gears) std::printf(" %d", g);
    std::printf("\n");
    EXPECT_GE(reached, 12.0f);
    EXPECT_LE(reached, 15.0f);
    ASSERT_GE(gears.size(), 3u) << "shifts up at least twice on the way";
    EXPECT_EQ(gears.front(), 0);
    for (std::size_t i = 1; i < gears.size(); ++i)
        EXPECT_EQ(gears[i], gears[i - 1] + 1) << "one gear at a time, up";
}

TEST_F(BusFeel, TopsOutNearNinety) {
    car->gasInput = 1;
    float top = 0;
    for (int i = 0; i < 120 * 50; ++i) {
        Steps(world(), 1);
        top = std::max(top, car->speed);
    }
    std::printf("measured: top speed %.1f km/h (after 120 s: %.1f), gear %d, rpm %.0f\n", top, car->speed,
                car->currentGear, car->engineRPM);
    EXPECT_GE(top, 85.0f);
    EXPECT_LE(top, 95.0f);
}

TEST_F(BusFeel, StopsFromFiftyWithinTwentyFiveMetresAtFullBrake) {
    ASSERT_GT(AccelerateTo(world(), *car, 50), 0);
    car->gasInput = 0;
    car->brakeInput = 1;
    Vec3 start = car->go().position();
    float t = 0;
    float minUp = 1;
    while (t < 10 && car->speed > 0.05f) {
        Steps(world(), 1);
        t += world().fixedDeltaTime();
        minUp = std::min(minUp, car->go().up().y);
    }
    Steps(world(), 50);
    float d = glm::length(car->go().position() - start);
    std::printf("measured: 50-0 km/h in %.2f m, %.2f s, pitch %.1f deg\n", d, t,
                std::acos(std::min(minUp, 1.0f)) * 57.3f);
    EXPECT_LE(d, 25.0f);
    EXPECT_GE(d, 12.0f) << "no better than the tyres allow";
    EXPECT_LT(car->speed, 0.1f) << "at rest";
    std::printf("measured: speed after the stop %.3f km/h\n", car->speed);
    EXPECT_GT(minUp, std::cos(glm::radians(5.0f))) << "no nose-dive flip";
}

TEST_F(BusFeel, TurnsANinetyDegreeCityCornerAtFifteen) {
    ASSERT_GT(AccelerateTo(world(), *car, 15), 0);
    HoldSpeed(world(), *car, 15, 2);
    Vec3 start = car->go().position();
    float h0 = Heading(car->go());
    car->steerInput = 1;
    float t = 0, turned = 0, minSpeed = 100;
    Vec3 lo = start, hi = start;
    while (t < 20 && turned < 90) {
        HoldSpeed(world(), *car, 15, world().fixedDeltaTime());
        t += world().fixedDeltaTime();
        float h = Heading(car->go());
        float d = h - h0;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        turned = d;
        minSpeed = std::min(minSpeed, car->speed);
        lo = glm::min(lo, car->go().position());
        hi = glm::max(hi, car->go().position());
    }
    Vec3 moved = car->go().position() - start;
    std::printf("measured: 90 deg corner at 15 km/h in %.2f s, %.1f m ahead, %.1f m across, min speed %.1f\n",
                t, moved.z, moved.x, minSpeed);
    EXPECT_GE(turned, 90.0f) << "the corner is made";
    EXPECT_GT(moved.x, 0.0f) << "positive steering turns right";
    // A city corner: the bus's origin stays inside a 16 m by 16 m box from where the turn began.
    EXPECT_LT(hi.z - start.z, 16.0f);
    EXPECT_LT(hi.x - lo.x, 16.0f);
    EXPECT_GT(minSpeed, 10.0f);
}

TEST_F(BusFeel, CannotBeTippedByNormalDriving) {
    // Full lock at speed, a swerve back the other way and a panic stop in the turn.
    ASSERT_GT(AccelerateTo(world(), *car, 60), 0);
    float minUp = 1;
    auto run = [&](float gas, float brake, float steer, float seconds) {
        car->gasInput = gas;
        car->brakeInput = brake;
        car->steerInput = steer;
        for (float t = 0; t < seconds; t += world().fixedDeltaTime()) {
            Steps(world(), 1);
            minUp = std::min(minUp, car->go().up().y);
        }
    };
    run(1, 0, 1, 3);
    run(1, 0, -1, 3);
    run(0, 1, 1, 4);
    run(1, 0, 0, 4);
    run(0, 0, -1, 3);
    std::printf("measured: worst body tilt %.1f deg in full-lock swerves from 60 km/h\n",
                std::acos(std::min(minUp, 1.0f)) * 57.3f);
    EXPECT_GT(minUp, std::cos(glm::radians(12.0f)));
    EXPECT_GT(car->go().up().y, 0.98f);
}

// A straight road that is one static box two kilometres long, as a scene may lay it: the bus keeps
// all four wheels on it at speed the whole way (rays against a long box used to miss its top).
TEST(BusOnALongRoadBox, KeepsEveryWheelOnTheGround) {
    testkit::ResetAll();
    engine::World world(1);
    auto* road = world.CreateObject("Road");
    road->localPosition = {0, -0.5f, 1000};
    road->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 2100});
    vehicle::CarController* car = SpawnBus(world, {0, 0.2f, 0});
    Steps(world, 50);
    car->gasInput = 1;
    int wheelsOff = 0;
    while (car->go().position().z < 1500 && world.time() < 200) {
        Steps(world, 1);
        for (auto* w : car->wheels) wheelsOff += w->isGrounded() ? 0 : 1;
    }
    EXPECT_GE(car->go().position().z, 1500.0f);
    EXPECT_EQ(wheelsOff, 0);
    EXPECT_GT(car->go().position().y, -0.1f);
}

}  // namespace

namespace {

// Keyboard steering as a player holds it: the driver's keys feed the input axes.
class KeySteering : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground(world());
        car = SpawnBus(world());
        car->aiControlled = false;
        Steps(world(), 50);
    }
    // Holds the speed with the accelerator and brake axes for `seconds`, steering axis `steer`.
    void Drive(float kmh, float steer, float seconds) {
        auto& in = world().input();
        in.SetAxis("Horizontal", steer);
        for (float t = 0; t < seconds; t += world().fixedDeltaTime()) {
            const float err = kmh - std::fabs(car->signedSpeed);
            in.SetAxis("Vertical", std::clamp(err * 0.3f, -1.0f, 1.0f));
            Steps(world(), 1);
        }
    }
    vehicle::CarController* car = nullptr;
};

TEST_F(KeySteering, AHeldKeyTurnsInGentlyAtSpeedAndFullyAtWalkingPace) {
    Drive(40, 0, 25);
    ASSERT_GT(car->speed, 35.0f);
    const Vec3 start = car->go().position();
    const Vec3 ahead = car->go().forward();
    const float h0 = Heading(car->go());
    Drive(40, 1, 1.5f);
    const Vec3 moved = car->go().position() - start;
    const float across = glm::length(moved - glm::dot(moved, ahead) * ahead);
    const float turned = Heading(car->go()) - h0;
    std::printf("measured: 1.5 s of a steering key at 40 km/h: %.1f deg, %.2f m across, wheels at %.1f deg\n",
                turned, across, car->frontLeftWheel->steerAngle);
    EXPECT_LT(across, 3.0f) << "stays within a lane's width (it went 5.6 m before the ramp)";
    EXPECT_GT(turned, 5.0f) << "but does turn";
    // Released, the wheel comes back within half a second.
    Drive(40, 0, 0.5f);
    EXPECT_NEAR(car->steerInput, 0.0f, 0.01f);

    // At walking pace a held key reaches full lock.
    Drive(5, 0, 6);
    Drive(5, 1, 2);
    std::printf("measured: 2 s of a steering key at %.0f km/h: wheels at %.1f deg\n", car->speed,
                car->frontLeftWheel->steerAngle);
    EXPECT_GT(car->frontLeftWheel->steerAngle, 0.8f * car->tuning.maxSteerAngle);
}

}  // namespace
