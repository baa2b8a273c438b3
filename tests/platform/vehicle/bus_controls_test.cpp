// The bus controller's controls: direction, gears, engine start and stop, the engine button, the
// freeze that stops, toll gates and tickets put on it, and the air-brake hook.

#include <gtest/gtest.h>

#include "bus_kit.h"
#include "testkit/testkit.h"

using namespace vehicle_test;
using vehicle::EngineState;

namespace {

class BusControls : public testkit::WorldTest {
  protected:
    // Each test calls this itself, so that it can choose the slope. The bus is pitched to match
    // the ground, then given one second to settle before anything is measured.
    void Build(float slopeDeg = 0) {
        Ground(world(), 1000, slopeDeg);
        car = SpawnBus(world(), {0, 0, 0}, engine::Euler(-slopeDeg, 0, 0));
        Steps(world(), 50);
    }
    vehicle::CarController* car = nullptr;
};

TEST_F(BusControls, ReverseDrivesBackwardInGearZeroAndForwardAgain) {
    Build();
    int changes = 0;
    car->onDirectionChanged.AddListener([&] { ++changes; });
    car->SetDirection(-1);
    EXPECT_EQ(car->direction, -1);
    float z0 = car->go().position().z;
    car->gasInput = 1;
    // Steps run at 50 a second, so `5 * 50` is five seconds.
    Steps(world(), 5 * 50);
    EXPECT_LT(car->signedSpeed, -5.0f);
    EXPECT_LT(car->go().position().z, z0 - 5);
    EXPECT_EQ(car->currentGear, 0) << "reverse has one gear";
    Steps(world(), 5 * 50);
    EXPECT_NEAR(car->signedSpeed, -car->tuning.reverseTopSpeed, 1.5f) << "held to its reverse top speed";
    // Brake to rest, then forward again through the gear control.
    car->gasInput = 0;
    car->brakeInput = 1;
    Steps(world(), 4 * 50);
    EXPECT_LT(car->speed, 0.1f);
    car->brakeInput = 0;
    // The second real change of direction, after SetDirection(-1), which makes the count 2.
    // SetDirection(1) below asks for the direction already set and must not raise it.
    car->ToggleDirection();
    car->gasInput = 1;
    Steps(world(), 3 * 50);
    EXPECT_EQ(car->direction, 1);
    EXPECT_GT(car->signedSpeed, 5.0f);
    EXPECT_EQ(changes, 2);
    car->SetDirection(1);
    EXPECT_EQ(changes, 2) << "no event when the direction stays";
}

TEST_F(BusControls, GearIndexFollowsSpeedUpAndDown) {
    Build();
    EXPECT_EQ(car->currentGear, 0);
    AccelerateTo(world(), *car, 70);
    int high = car->currentGear;
    // Gear indices start at 0 for first gear, so 3 is fourth gear.
    EXPECT_GE(high, 3);
    // Idle maps to 0 and the maximum to 1, so an engine halfway between the two reads 0.5.
    EXPECT_NEAR(car->EngineRpmNormalized(),
                (car->engineRPM - car->tuning.idleRpm) / (car->tuning.maxRpm - car->tuning.idleRpm), 1e-4f);
    car->gasInput = 0;
    car->brakeInput = 1;
    Steps(world(), 6 * 50);
    EXPECT_LT(car->speed, 0.1f);
    EXPECT_EQ(car->currentGear, 0) << "back to first at rest";
    EXPECT_NEAR(car->engineRPM, car->tuning.idleRpm, 1.0f) << "idling";
}

TEST_F(BusControls, SteeringTurnsTheFrontWheelsLessAtSpeed) {
    Build();
    car->steerInput = 1;
    Steps(world(), 1);
    EXPECT_NEAR(car->frontLeftWheel->steerAngle, car->tuning.maxSteerAngle, 0.5f);
    EXPECT_FLOAT_EQ(car->frontRightWheel->steerAngle, car->frontLeftWheel->steerAngle);
    car->steerInput = 0;
    AccelerateTo(world(), *car, 60);
    car->steerInput = -1;
    Steps(world(), 1);
    EXPECT_LT(car->frontLeftWheel->steerAngle, 0);
    // Together with the check above, the angle must lie between 0 and 60 % of full lock to the
    // left: the same full input that gave the whole lock at rest gives much less at 60 km/h.
    EXPECT_GT(car->frontLeftWheel->steerAngle, -0.6f * car->tuning.maxSteerAngle);
    for (auto* w : car->wheels)
        if (w != car->frontLeftWheel && w != car->frontRightWheel) {
            EXPECT_EQ(w->steerAngle, 0);
        }
}

TEST_F(BusControls, FrozenBusStaysPutOnASlope) {
    Build(7);  // a steep city street, about 12 %
    car->brakeInput = 1;
    car->cutGas = true;
    car->canControl = false;
    car->gasInput = 1;  // a stuck throttle must not matter
    // Half a second to come to rest on the brake, so that settling does not count as creeping.
    Steps(world(), 25);
    Vec3 p0 = car->go().position();
    Steps(world(), 20 * 50);
    float moved = glm::length(car->go().position() - p0);
    std::printf("measured: frozen on a 7 deg slope, moved %.4f m in 20 s\n", moved);
    EXPECT_LT(moved, 0.05f);
    for (auto* w : car->wheels) EXPECT_EQ(w->motorTorque, 0) << "cut-throttle";
    // Released, it drives up the hill.
    car->cutGas = false;
    // `canControl` is still false and `gasInput` still 1 from before, so the throttle cut and the
    // brake alone were holding the bus. Losing control stops new input from the player but does
    // not stop the drive.
    car->brakeInput = 0;
    Steps(world(), 5 * 50);
    EXPECT_GT(car->signedSpeed, 3.0f);
}

TEST_F(BusControls, EngineStartsThroughItsStartingSequenceAndDrivesOnlyWhenRunning) {
    Build();
    car->KillEngine();
    EXPECT_EQ(car->engineState(), EngineState::Off);
    EXPECT_FALSE(car->engineRunning);
    // The gas stays down for the whole test, so the engine state alone decides whether the bus
    // moves.
    car->gasInput = 1;
    Steps(world(), 50);
    EXPECT_LT(car->speed, 0.2f) << "no drive with the engine off";
    car->ToggleEngine();
    EXPECT_EQ(car->engineState(), EngineState::Starting);
    // `engineRunning` is already true during the start. Code that needs to know whether the bus
    // can drive has to look at `engineStarting` or the state as well.
    EXPECT_TRUE(car->engineRunning);
    EXPECT_TRUE(car->engineStarting);
    // Stops five steps short of the end of the start, and the ten steps below go five past it. A
    // start of 2 s would be checked after 95 steps and again after 105.
    Steps(world(), static_cast<int>(car->tuning.startDuration * 50) - 5);
    EXPECT_EQ(car->engineState(), EngineState::Starting);
    EXPECT_LT(car->speed, 0.2f) << "no drive while starting";
    Steps(world(), 10);
    EXPECT_EQ(car->engineState(), EngineState::Running);
    EXPECT_FALSE(car->engineStarting);
    Steps(world(), 100);
    EXPECT_GT(car->speed, 3.0f);
    car->ToggleEngine();
    EXPECT_EQ(car->engineState(), EngineState::Off);
}

TEST_F(BusControls, EngineButtonIsInertWhileToldSoOrWithoutControl) {
    Build();
    bool refilling = true;
    // The hook belongs to the class and not to this bus, so it applies to every controller.
    vehicle::CarController::engineButtonInert = std::function<bool()>([&] { return refilling; });
    std::vector<EngineState> heard;
    // Notes the state as the listener finds it, which shows the order: the third press is heard as
    // Off, so the controller had already switched the engine off when the event fired.
    car->onEngineButton.AddListener([&] { heard.push_back(car->engineState()); });
    car->ToggleEngine();
    EXPECT_EQ(car->engineState(), EngineState::Running) << "inert while refilling";
    refilling = false;
    car->canControl = false;
    car->ToggleEngine();
    EXPECT_EQ(car->engineState(), EngineState::Running) << "inert without control";
    car->canControl = true;
    car->ToggleEngine();
    EXPECT_EQ(car->engineState(), EngineState::Off);
    car->ToggleEngine();
    EXPECT_EQ(car->engineState(), EngineState::Starting);
    // Every press is heard, after the controller has handled it.
    EXPECT_EQ(heard, (std::vector<EngineState>{EngineState::Running, EngineState::Running, EngineState::Off,
                                               EngineState::Starting}));
}

TEST_F(BusControls, AirBrakeHissesWhenAFirmBrakeIsReleased) {
    Build();
    int hisses = 0;
    car->onAirBrake.AddListener([&] { ++hisses; });
    car->brakeInput = 1;
    Steps(world(), 5);  // a tap: too short
    car->brakeInput = 0;
    Steps(world(), 2);
    EXPECT_EQ(hisses, 0);
    car->brakeInput = 1;
    // 30 steps are 0.6 s of braking, against 0.1 s for the tap above. The hiss comes on release,
    // once, and only after the longer press.
    Steps(world(), 30);
    car->brakeInput = 0;
    Steps(world(), 2);
    EXPECT_EQ(hisses, 1);
}

}  // namespace

namespace {

// The player's own inputs: pedals, steering buttons, the on-screen wheel and tilt.
class PlayerSteering : public BusControls {
  protected:
    // Builds the level bus here, so these tests must not call Build again. With `aiControlled`
    // off, the controller reads its inputs from the buttons, pedals and axes instead of keeping
    // what a test writes to them.
    void SetUp() override {
        BusControls::SetUp();
        Build();
        car->aiControlled = false;
        left = world().CreateObject("Left")->AddComponent<engine::Button>();
        right = world().CreateObject("Right")->AddComponent<engine::Button>();
        gas = world().CreateObject("Gas")->AddComponent<engine::Button>();
        car->steerLeftButton = left;
        car->steerRightButton = right;
        car->gasPedal = gas;
    }
    engine::Button *left = nullptr, *right = nullptr, *gas = nullptr;
};

TEST_F(PlayerSteering, ButtonsTurnInAtTheSteerRateAndComeBackAtTheReturnRate) {
    vehicle::SteeringSettings::SelectMethod(0);
    // Both rates are in steering input per second, where 1 is full lock, so ten steps move the
    // input by 0.2 times the rate.
    const float in = car->tuning.steerRate, back = car->tuning.steerReturnRate;
    ASSERT_LT(in, back);
    right->pressed = true;
    Steps(world(), 10);  // 0.2 s at rest, where the whole lock is reached
    EXPECT_NEAR(car->steerInput, 0.2f * in, 1e-4f);
    // Full lock takes 1 / `in` seconds, which is 50 / `in` steps: 25 at a rate of 2. The five
    // extra steps absorb rounding and show that the input stops at 1.
    Steps(world(), static_cast<int>(50 / in) + 5);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
    right->pressed = false;
    Steps(world(), 10);
    EXPECT_NEAR(car->steerInput, 1.0f - 0.2f * back, 1e-4f);
    left->pressed = true;
    world().input().SetAxis("Horizontal", -1);
    // Allows time to come back to the centre at the return rate, then to wind on to full left at
    // the steer rate, with ten steps to spare.
    Steps(world(), static_cast<int>(50 / back + 50 / in) + 10);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f) << "button and keyboard together stay within full lock";
}

TEST_F(PlayerSteering, EachMethodFeedsTheSteering) {
    auto* wheelObj = world().CreateObject("SteeringWheel");
    auto* wheel = wheelObj->AddComponent<vehicle::SteeringWheel>();
    // The tilt and the turned wheel both stay in place through all the cases, so each case also
    // shows that the methods not selected are ignored.
    world().input().acceleration = {0.2f, -1, 0};
    // The wheel is grabbed on its right and dragged a quarter round anticlockwise: 90° to the left.
    wheel->PointerDown({100, 0});
    // From angle 0° to 90° with no release after it, so the wheel is still held there when it is
    // read. At 450° for full lock that gives -90 / 450 = -0.2.
    wheel->PointerDrag({0, 100});
    struct Case {
        int method;
        float expected;
    };
    const Case cases[] = {
        {1, -90 / 450.0f},  // the on-screen wheel
        {2, 0.2f * 2.0f},   // tilt × sensitivity
        {0, 0.0f},          // buttons: none pressed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        vehicle::SteeringSettings::SelectMethod(c.method);
        EXPECT_EQ(vehicle::SteeringSettings::Method(), c.method);
        // One step is enough for a new method to take over: going from tilt's 0.4 to the buttons
        // gives 0 at once, without easing back.
        Steps(world(), 1);
        EXPECT_NEAR(car->steerInput, c.expected, 1e-4f);
    }
}

TEST_F(PlayerSteering, PedalsDriveAndControlOffKeepsTheInputsAsTheyAre) {
    gas->pressed = true;
    Steps(world(), 100);
    EXPECT_EQ(car->gasInput, 1);
    EXPECT_GT(car->speed, 3);
    car->canControl = false;
    car->brakeInput = 1;
    // The gas button is still pressed, so `gasInput` staying at 0 shows that the pedals are not
    // read while control is off.
    car->gasInput = 0;
    Steps(world(), 5);
    EXPECT_EQ(car->brakeInput, 1) << "the freeze's brake is not overwritten by the pedals";
    EXPECT_EQ(car->gasInput, 0);
}

}  // namespace
