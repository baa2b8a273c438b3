// The car controller: engine, automatic gearbox, brakes and steering on the wheels of one body.

#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace vehicle {

using engine::Vec3;

// A hook that returns true makes the engine button do nothing to the engine. ToggleEngine tests
// for an empty hook before calling it.
engine::StaticValue<std::function<bool()>> CarController::engineButtonInert{};

namespace {
constexpr float kRpmPerRadPerSec = 60.0f / (2.0f * 3.14159265f);
// Returns the target itself once within maxDelta, so the value settles there instead of swinging
// around it.
float MoveTowards(float v, float target, float maxDelta) {
    if (std::fabs(target - v) <= maxDelta) return target;
    return v + (target > v ? maxDelta : -maxDelta);
}
}  // namespace

void CarController::Expose(engine::Exposer& e) {
    e.Op("StartEngine", &CarController::StartEngine);
    e.Op("KillEngine", &CarController::KillEngine);
    e.Op("ToggleEngine", &CarController::ToggleEngine);
    e.Op("SetDirection", &CarController::SetDirection);
    e.Op("ToggleDirection", &CarController::ToggleDirection);
    e.Field("gasInput", &CarController::gasInput);
    e.Field("brakeInput", &CarController::brakeInput);
    e.Field("steerInput", &CarController::steerInput);
    e.Field("canControl", &CarController::canControl);
    e.Field("cutGas", &CarController::cutGas);
    e.Field("aiControlled", &CarController::aiControlled);
    e.Field("speed", &CarController::speed, false);
    e.Field("direction", &CarController::direction, false);
    e.Field("currentGear", &CarController::currentGear, false);
    e.Field("changingGear", &CarController::changingGear, false);
    e.Field("engineRPM", &CarController::engineRPM, false);
    e.Field("engineRunning", &CarController::engineRunning, false);
    e.Field("engineStarting", &CarController::engineStarting, false);
}

void CarController::Awake() {
    body_ = GetBody();
    // Skips the Starting phase: the engine is at idle speed at once, with no ramp.
    if (runEngineAtAwake) {
        engineState_ = EngineState::Running;
        engineRunning = true;
        engineRPM = tuning.idleRpm;
    }
}

engine::Rigidbody* CarController::GetBody() const {
    return go().GetComponent<engine::Rigidbody>();
}

void CarController::Start() {
    FindWheels();
}

// Rebuilds wheels and wheelFront_ together, since both are read with the same index. Position in
// the vehicle's own space decides the place: z above 0 is front, x below 0 is left. With several
// front axles, the foremost wheel on each side becomes the front left or front right wheel.
void CarController::FindWheels() {
    wheels = go().GetComponentsInChildren<WheelCollider>(true);
    frontLeftWheel = frontRightWheel = nullptr;
    wheelFront_.clear();
    for (WheelCollider* w : wheels) {
        Vec3 local = go().InverseTransformPoint(w->gameObject()->position());
        wheelFront_.push_back(local.z > 0);
        if (local.z <= 0) continue;
        if (local.x < 0 && (!frontLeftWheel ||
                            local.z > go().InverseTransformPoint(frontLeftWheel->gameObject()->position()).z))
            frontLeftWheel = w;
        if (local.x >= 0 &&
            (!frontRightWheel ||
             local.z > go().InverseTransformPoint(frontRightWheel->gameObject()->position()).z))
            frontRightWheel = w;
    }
    // Set even when no wheel was found, so FixedUpdate does not search again each step. Wheels
    // added later need another call.
    wheelsFound_ = true;
}

// Drive type 2 drives all wheels, 1 the front ones, and other values the rear ones. The index must
// be valid for wheelFront_.
bool CarController::Drives(std::size_t i) const {
    bool front = wheelFront_[i] != 0;
    return tuning.driveType == 2 || (tuning.driveType == 1) == front;
}

float CarController::EngineRpmNormalized() const {
    float span = std::max(tuning.maxRpm - tuning.idleRpm, 1.0f);
    return std::clamp((engineRPM - tuning.idleRpm) / span, 0.0f, 1.0f);
}

// Reverse has a single ratio of its own. Forward gears count from 0, and an empty gear list acts
// as a ratio of 1.
float CarController::GearRatio() const {
    if (direction < 0) return tuning.reverseRatio;
    if (tuning.gearRatios.empty()) return 1.0f;
    return tuning.gearRatios[std::clamp(currentGear, 0, static_cast<int>(tuning.gearRatios.size()) - 1)];
}

// Interpolates linearly between curve points, which must be in ascending rpm. Between 800 at 1000
// rpm and 1000 at 2000 rpm, 1500 rpm gives 900. Below the first point and past the last one the
// end values hold.
float CarController::EngineTorqueAt(float rpm) const {
    const auto& c = tuning.torqueCurve;
    // Acts as the rev limiter: ApplyWheels lets the engine run up to 100 rpm over the maximum, and
    // there it gives no torque.
    if (c.empty() || rpm > tuning.maxRpm) return 0.0f;
    if (rpm <= c.front().rpm) return c.front().torque;
    for (std::size_t i = 1; i < c.size(); ++i)
        if (rpm <= c[i].rpm) {
            float f = (rpm - c[i - 1].rpm) / std::max(c[i].rpm - c[i - 1].rpm, 1.0f);
            return c[i - 1].torque + (c[i].torque - c[i - 1].torque) * f;
        }
    return c.back().torque;
}

// Shrinks the lock linearly with speed: from 40 degrees at rest to 10 at a steerReductionSpeed of
// 60, a speed of 30 allows 25.
float CarController::SteerLimit() const {
    float f = std::clamp(speed / std::max(tuning.steerReductionSpeed, 1.0f), 0.0f, 1.0f);
    return tuning.maxSteerAngle + (tuning.highSpeedSteerAngle - tuning.maxSteerAngle) * f;
}

// --- Operations ------------------------------------------------------------------------------------

void CarController::StartEngine() {
    // A second call while the engine is starting must not set the timer back.
    if (engineState_ != EngineState::Off) return;
    engineState_ = EngineState::Starting;
    engineTimer_ = 0;
    // Already true during the start phase. Torque depends on engineState_, so the vehicle does not
    // pull until that reaches Running.
    engineRunning = true;
    engineStarting = true;
}

// Also breaks off a start in progress. The engine speed is left as it is; ApplyWheels lets it run
// down to zero.
void CarController::KillEngine() {
    engineState_ = EngineState::Off;
    engineRunning = false;
    engineStarting = false;
}

void CarController::ToggleEngine() {
    bool inert = !canControl;
    if (auto& hook = engineButtonInert.get(); hook && hook()) inert = true;
    if (!inert) {
        if (engineState_ == EngineState::Off)
            StartEngine();
        else
            KillEngine();
    }
    // Raised even when the button is inert, so listeners hear of every press.
    onEngineButton.InvokeFrom(&go());
}

// Zero counts as forward. Asking for the current direction changes nothing and raises no event, so
// a shift under way is left to finish.
void CarController::SetDirection(int dir) {
    int d = dir < 0 ? -1 : 1;
    if (d == direction) return;
    direction = d;
    currentGear = 0;
    // A pending shift belongs to the old direction and is dropped, or UpdateGearbox would still
    // put that gear in.
    changingGear = false;
    shiftTimer_ = 0;
    onDirectionChanged.InvokeFrom(&go());
}

void CarController::ToggleDirection() {
    SetDirection(-direction);
}

void CarController::Teleport(const Vec3& pos, const engine::Quat& rot) {
    go().SetPositionAndRotation(pos, rot);
    if (body_) {
        // Without this the vehicle would carry its old motion into the new place.
        body_->SetVelocity(Vec3(0.0f));
        body_->SetAngularVelocity(Vec3(0.0f));
    }
}

// --- The physics step ------------------------------------------------------------------------------

void CarController::ReadPlayerInputs(float dt) {
    engine::Input& in = world().input();
    float vertical = in.GetAxis("Vertical");
    // One axis serves both pedals, its positive half as gas and its negative half as brake. A
    // pressed pedal overrides its half with full travel.
    float gas = std::max(vertical, 0.0f);
    float brake = std::max(-vertical, 0.0f);
    if (gasPedal && gasPedal->pressed) gas = 1;
    if (brakePedal && brakePedal->pressed) brake = 1;
    gasInput = gas;
    brakeInput = brake;
    handbrakeInput = in.GetAxis("Handbrake") > 0.5f ? 1.0f : 0.0f;

    if (SteeringSettings::useSteeringWheel && SteeringWheel::Instance) {
        steerInput = std::clamp(SteeringWheel::Instance->value(), -1.0f, 1.0f);
        return;
    }
    if (SteeringSettings::useTilt) {
        steerInput = std::clamp(in.acceleration.x * tiltSensitivity, -1.0f, 1.0f);
        return;
    }
    float target = in.GetAxis("Horizontal");
    if (steerLeftButton && steerLeftButton->pressed) target -= 1;
    if (steerRightButton && steerRightButton->pressed) target += 1;
    // Keys and buttons reach less of the lock the faster the bus goes (half of it at
    // keySteerHalfSpeed, nearly all of it at walking pace), turn the wheel in at a steady rate and
    // let it come back faster.
    const float relative = speed / std::max(tuning.keySteerHalfSpeed, 1.0f);
    // With keySteerHalfSpeed at 30, a speed of 15 leaves 0.8 of the lock, 30 leaves 0.5 and 60
    // leaves 0.2.
    const float reach = 1.0f / (1.0f + relative * relative);
    target = std::clamp(target, -1.0f, 1.0f) * reach;
    // Steering across to the other side also counts as returning until the wheel reaches the
    // middle; from there the slower steerRate applies.
    const bool returning = std::fabs(target) < std::fabs(buttonSteer_) || target * buttonSteer_ < 0;
    const float rate = returning ? tuning.steerReturnRate : tuning.steerRate;
    buttonSteer_ = MoveTowards(buttonSteer_, target, rate * dt);
    steerInput = buttonSteer_;
}

void CarController::UpdateEngineState(float dt) {
    if (engineState_ == EngineState::Starting) {
        engineTimer_ += dt;
        if (engineTimer_ >= tuning.startDuration) {
            engineState_ = EngineState::Running;
            engineStarting = false;
        }
    }
}

// Chooses gears from the speed of the driven wheels, not from engineRPM, which lags behind and
// drops during a shift. The old gear stays in until shiftTime has passed, and ApplyWheels gives no
// drive meanwhile.
void CarController::UpdateGearbox(float dt, float wheelRpm) {
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0) {
            changingGear = false;
            currentGear = pendingGear_;
        }
        return;
    }
    if (direction < 0 || tuning.gearRatios.empty()) {
        currentGear = 0;
        return;
    }
    int last = static_cast<int>(tuning.gearRatios.size()) - 1;
    float rpmHere = std::fabs(wheelRpm) * GearRatio() * tuning.finalDrive;
    // An upshift lowers rpmHere by the step between the ratios: 2200 rpm falls to about 1467 from
    // ratio 3 to 2. shiftDownRpm has to lie below that, or the gearbox would hunt between the two
    // gears.
    if (currentGear < last && rpmHere > tuning.shiftUpRpm && gasInput > 0.05f) {
        pendingGear_ = currentGear + 1;
    } else if (currentGear > 0 && rpmHere < tuning.shiftDownRpm) {
        pendingGear_ = currentGear - 1;
        // Down shifts need no pause in drive when coasting.
        if (gasInput <= 0.05f) {
            currentGear = pendingGear_;
            return;
        }
    } else {
        return;
    }
    changingGear = true;
    shiftTimer_ = tuning.shiftTime;
}

void CarController::ApplyWheels(float dt, float wheelRpm) {
    // Engine speed: held at idle below the converter's lock-up, else tied to the wheels.
    float tied = std::fabs(wheelRpm) * GearRatio() * tuning.finalDrive;
    float targetRpm = 0;
    if (engineState_ == EngineState::Running)
        targetRpm = std::max(tuning.idleRpm, changingGear ? tied * 0.85f : tied);
    else if (engineState_ == EngineState::Starting)
        targetRpm = tuning.idleRpm * std::min(engineTimer_ / std::max(tuning.startDuration, 0.01f), 1.0f);
    // Limits how fast the engine speed changes: with a step of 0.02 s, at most 120 rpm per step.
    engineRPM = MoveTowards(engineRPM, std::min(targetRpm, tuning.maxRpm + 100), 6000 * dt);

    bool brakingHard = brakeInput > 0.05f;
    float throttle = std::clamp(gasInput, 0.0f, 1.0f);
    if (cutGas || engineState_ != EngineState::Running || changingGear || brakingHard) throttle = 0;
    const float limit = direction > 0 ? tuning.topSpeed : tuning.reverseTopSpeed;
    // The limit applies while the vehicle moves the selected way. One rolling fast against its
    // gear still gets drive to stop it.
    if (speed >= limit && signedSpeed * direction > 0) throttle = 0;
    float engineTorque = EngineTorqueAt(std::max(engineRPM, tuning.idleRpm)) * throttle;
    float axleTorque =
        engineTorque * GearRatio() * tuning.finalDrive * tuning.drivelineEfficiency * direction;

    // The axle torque is shared evenly. An engine torque of 800 at ratio 2, final drive 5 and
    // efficiency 0.9 makes 7200, so two driven wheels get 3600 each.
    int driven = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (Drives(i)) ++driven;
    float perWheel = driven ? axleTorque / driven : 0.0f;
    float brake = std::clamp(brakeInput, 0.0f, 1.0f) * tuning.maxBrakeTorque;
    // Without throttle a light brake stays on, which slows a coasting vehicle and helps hold a
    // standing one.
    if (throttle == 0 && brake < tuning.idleBrakeTorque) brake = tuning.idleBrakeTorque;
    float steer = std::clamp(steerInput, -1.0f, 1.0f) * SteerLimit();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i];
        bool front = wheelFront_[i];
        w->motorTorque = Drives(i) ? perWheel : 0.0f;
        float b = brake;
        if (!front && handbrakeInput > 0.5f) b = std::max(b, tuning.maxBrakeTorque);
        // Drive and brake do not act on one wheel together: where there is motor torque, the brake
        // is zero.
        w->brakeTorque = w->motorTorque != 0.0f ? 0.0f : b;
        if (front) w->steerAngle = steer;
    }
}

// The order matters: inputs and speeds first, then the engine state and the gear, and last the
// torques that depend on all of these. Without a body or wheels the step does nothing.
void CarController::FixedUpdate() {
    if (!body_) body_ = GetBody();
    if (!wheelsFound_) FindWheels();
    if (!body_ || wheels.empty()) return;
    float dt = world().fixedDeltaTime();

    // Otherwise the inputs stay as they were last set, which is how the AI driver's values get
    // through.
    if (!aiControlled && canControl) ReadPlayerInputs(dt);

    Vec3 v = body_->velocity();
    signedSpeed = glm::dot(v, go().forward()) * 3.6f;
    // Covers motion in every direction, sideways and falling too, while signedSpeed is the part
    // along the forward axis. Both are in km/h.
    speed = glm::length(v) * 3.6f;

    UpdateEngineState(dt);
    float wheelRpm = 0;
    int n = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (Drives(i)) {
            wheelRpm += wheels[i]->rpm();
            ++n;
        }
    // Without driven wheels n is 0, and the body's speed takes over below: 36 km/h on a 0.5 m
    // wheel is 20 rad/s, about 191 rpm.
    wheelRpm = n ? wheelRpm / n : 0.0f;
    // Before the wheels have turned once, take the body's speed.
    if (wheelRpm == 0.0f)
        wheelRpm = signedSpeed / 3.6f / std::max(tuning.wheelRadius, 0.05f) * kRpmPerRadPerSec;
    UpdateGearbox(dt, wheelRpm);
    ApplyWheels(dt, wheelRpm);

    // Rolling resistance and air drag, against the motion.
    float ms = glm::length(v);
    // Avoids dividing by zero at rest. Rolling resistance also fades in up to 0.5 m/s, so it does
    // not push a nearly still vehicle back and forth.
    if (ms > 0.01f) {
        float rolling = tuning.rollingResistance * tuning.massKg * 9.81f * std::min(ms / 0.5f, 1.0f);
        float drag = tuning.dragCoefficient * ms * ms;
        body_->AddForce(-v / ms * (rolling + drag));
    }

    // Air brake: a firm press released.
    if (brakeInput > 0.5f)
        brakeHeldFor_ += dt;
    else {
        // Fires once per release, as the held time is cleared right after. Between 0.1 and 0.5
        // that time neither grows nor resets, so a slow release still counts.
        if (brakeInput < 0.1f && brakeHeldFor_ >= 0.3f) onAirBrake.InvokeFrom(&go());
        if (brakeInput < 0.1f) brakeHeldFor_ = 0;
    }
}

}  // namespace vehicle
