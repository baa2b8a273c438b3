#pragma once
// The vehicle physics and camera package: wheel physics components on a raycast vehicle, the car
// controller that drives the player's bus and the AI vehicles (engine, automatic gearbox, brakes,
// steering), the AI driver base with its route container and brake-zone volumes, the on-screen
// steering wheel, and the camera rig that follows the bus.
//
// Frames: x right, y up, z forward. Speeds in km/h unless a name says otherwise, distances in metres,
// angles in degrees (positive steering turns right), torques in N·m, masses in kg.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics.h"

namespace vehicle {

namespace detail {
struct WheelState;
}

// --- Wheels -----------------------------------------------------------------------------------------

struct WheelHit {
    engine::Collider* collider = nullptr;
    engine::Vec3 point{0.0f};
    engine::Vec3 normal{0.0f};
    float force = 0.0f;  // suspension force, N
};

// One wheel of a rigid body, on a child object of the body placed at the suspension's mount: the
// wheel's centre hangs `suspensionDistance` below it when the spring is fully extended. The wheels of
// one body form a raycast vehicle; the suspension rays skip the body itself and triggers, and test the
// layers that collide with the body's layer (Physics::IgnoreLayerCollision).
class WheelCollider : public engine::Component {
    BISKOTA_COMPONENT(WheelCollider, engine::Component)
  public:
    ~WheelCollider() override;

    // Set before the first physics step after the wheel is enabled.
    float radius = 0.5f;              // m
    float suspensionDistance = 0.3f;  // travel, m
    float suspensionStiffness =
        60.0f;  // per unit of sprung mass share: spring force = k·m/n·compression, 1/s²
    float dampingCompression = 0.35f;  // critical-damping fraction
    float dampingRelaxation = 0.45f;
    float frictionSlip = 1.1f;        // tyre grip, like a friction coefficient
    float rollInfluence = 0.15f;      // 0: side forces act at the axle height (no body roll), 1: at contact
    float maxSuspensionForce = 1e6f;  // N

    // Commands, read at every physics step.
    float motorTorque = 0.0f;  // N·m, positive drives forward
    float brakeTorque = 0.0f;  // N·m, >= 0
    float steerAngle = 0.0f;   // degrees, positive turns right

    // Read-outs after the last step.
    float rpm() const;  // revolutions per minute, positive rolling forward
    bool isGrounded() const;
    bool GetGroundHit(WheelHit& hit) const;
    float compression() const;  // 0 (extended) .. 1 (fully compressed)
    // The wheel's centre and its rotation (steer and spin) in world space.
    void GetWorldPose(engine::Vec3& pos, engine::Quat& rot) const;
    // Below `speedThreshold` (m/s) the wheel solver runs `stepsBelowThreshold` times per physics step,
    // above it `stepsAboveThreshold` times. Applies to every wheel of the same body.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);
    engine::Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    detail::WheelState* state_ = nullptr;  // owned by the physics world's vehicle of the body
    // Sub-stepping as last configured on this wheel (the most recent call on any wheel of a body wins).
    float substepSpeedThreshold = 1000.0f;
    int substepsBelow = 1;
    int substepsAbove = 1;
    std::uint64_t substepSerial = 0;
};

// --- Tuning -----------------------------------------------------------------------------------------

// Everything that makes a vehicle drive like itself; the city bus's values are in
// platform/vehicle/bus_tuning.h (CityBusTuning()).
struct TorquePoint {
    float rpm;
    float torque;  // N·m at the crankshaft, full throttle
};

struct VehicleTuning {
    // Body.
    float massKg = 13000;
    engine::Vec3 bodySize{2.5f, 3.0f, 12.0f};  // box of the hull, m (width, height, length)
    float bodyBottom = 0.45f;                  // height of the hull's underside over the wheel contact, m
    float centerOfMassHeight = 0.55f;          // over the wheel contact, m
    float centerOfMassForward = 0.0f;          // from the middle of the hull, m
    // Wheels.
    float wheelRadius = 0.5f;
    float trackWidth = 2.1f;  // between the left and right wheel centres, m
    float frontAxle = 3.6f;   // front axle ahead of the middle, m
    float rearAxle = -2.4f;   // rear axle, m (negative: behind the middle)
    float suspensionTravel = 0.25f;
    float suspensionStiffness = 45.0f;
    float dampingCompression = 0.4f;
    float dampingRelaxation = 0.5f;
    float frictionSlip = 1.2f;
    float rollInfluence = 0.08f;
    // Engine.
    float idleRpm = 650;
    float maxRpm = 2400;         // governor: no torque above it
    float startDuration = 1.2f;  // s, starting → running
    std::vector<TorquePoint> torqueCurve;
    // Gearbox (automatic).
    std::vector<float> gearRatios;  // forward gears, index 0 first
    float reverseRatio = 6.0f;
    float finalDrive = 4.9f;
    float drivelineEfficiency = 0.88f;
    float shiftUpRpm = 2100;
    float shiftDownRpm = 1100;
    float shiftTime = 0.35f;  // s without drive while changing gear
    // Brakes and resistance.
    float maxBrakeTorque = 14000;      // per wheel, N·m, at brake 1
    float idleBrakeTorque = 300;       // per wheel, engine braking with no throttle, N·m
    float rollingResistance = 0.008f;  // × weight
    float dragCoefficient = 4.2f;      // N per (m/s)²
    // Steering.
    float maxSteerAngle = 38;        // degrees at standstill
    float highSpeedSteerAngle = 10;  // degrees at `steerReductionSpeed`
    float steerReductionSpeed = 80;  // km/h
    float steerRate = 2.5f;          // input units per second for keys and buttons, turning in
    float steerReturnRate = 5.0f;    // the same, coming back towards the centre
    float keySteerHalfSpeed = 35;    // km/h at which keys and buttons reach half their lock
    float topSpeed = 90;             // km/h, a soft limit on top of the governor
    float reverseTopSpeed = 15;      // km/h, the same in reverse
    // Drive: 0 rear, 1 front, 2 all.
    int driveType = 0;
};

// --- Driver controls --------------------------------------------------------------------------------

// The on-screen and device steering settings, shared by every controller (the lobby sets them too).
struct SteeringSettings {
    // Method 1: the on-screen steering wheel; method 2: device tilt; neither: the steering buttons.
    static engine::StaticValue<bool> useSteeringWheel;
    static engine::StaticValue<bool> useTilt;
    static void SelectMethod(int method);
    static int Method();
};

// The on-screen wheel: dragging it round turns the steering; released, it springs back.
class SteeringWheel : public engine::Component {
    BISKOTA_COMPONENT(SteeringWheel, engine::Component)
  public:
    static engine::StaticRef<SteeringWheel> Instance;
    float maximumAngle = 450;  // degrees of wheel for full lock
    float releaseSpeed = 600;  // degrees per second back to centre
    // −1..1 as the wheel is turned now.
    float value() const { return angle_ / maximumAngle; }
    float angle() const { return angle_; }
    bool held() const { return held_; }
    // Pointer in screen pixels.
    void PointerDown(engine::Vec2 p);
    void PointerDrag(engine::Vec2 p);
    void PointerUp();
    // The control layout changed (mirrored or not): forget any drag and re-centre.
    void OnLayoutChanged(bool reversed);

    static void Expose(engine::Exposer& e);
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Vec2 Centre() const;
    float angle_ = 0;
    float lastPointerAngle_ = 0;
    bool held_ = false;
    int fingerId_ = -1;
};

// --- The car controller -----------------------------------------------------------------------------

enum class EngineState { Off, Starting, Running };

class CarController : public engine::Component {
    BISKOTA_COMPONENT(CarController, engine::Component)
  public:
    VehicleTuning tuning;

    // Inputs. The player's inputs come from the keyboard axes, the pedals and the steering method
    // unless `aiControlled`; an AI driver writes them itself.
    float gasInput = 0;    // 0..1
    float brakeInput = 0;  // 0..1
    float steerInput = 0;  // −1..1, the current steering input
    float handbrakeInput = 0;
    bool canControl = true;  // the driver's inputs are read; off: the inputs keep their values
    bool cutGas = false;     // no drive torque whatever the throttle
    bool aiControlled = false;
    // Pedals and steering buttons on the HUD (optional); held while `pressed`.
    engine::Button* gasPedal = nullptr;
    engine::Button* brakePedal = nullptr;
    engine::Button* steerLeftButton = nullptr;
    engine::Button* steerRightButton = nullptr;
    float tiltSensitivity = 2.0f;  // steering per g of sideways tilt

    // State.
    float speed = 0;        // km/h, magnitude
    float signedSpeed = 0;  // km/h along the body's forward axis
    int direction = 1;      // 1 forward, −1 reverse
    int currentGear = 0;    // 0 first (also in reverse), rising with speed
    bool changingGear = false;
    float engineRPM = 0;
    bool engineRunning = false;   // running, or in its starting sequence
    bool engineStarting = false;  // the starting sequence
    bool runEngineAtAwake = true;

    // Wheels, found among the children when first needed (front: ahead of the middle).
    WheelCollider* frontLeftWheel = nullptr;
    WheelCollider* frontRightWheel = nullptr;
    std::vector<WheelCollider*> wheels;

    // Raised when the driving direction changes (the dashboard's gear indicator listens).
    engine::SceneEvent onDirectionChanged{"CarController.onDirectionChanged"};
    // Raised when the brake is released after a firm press (the bus's air-brake hiss).
    engine::SceneEvent onAirBrake{"CarController.onAirBrake"};
    // The engine button (ToggleEngine) does nothing while this says so (refuelling, for example).
    static engine::StaticValue<std::function<bool()>> engineButtonInert;
    // Raised on every press of the engine button, after the controller has handled it (inert or
    // not): engineState() then tells whether the press started or stopped the engine.
    engine::SceneEvent onEngineButton{"CarController.onEngineButton"};

    EngineState engineState() const { return engineState_; }
    // 0 at idle .. 1 at the governor, for the engine sound.
    float EngineRpmNormalized() const;
    float GearRatio() const;
    engine::Rigidbody* body() const { return body_; }

    // Operations (bound to HUD controls in scene data).
    void StartEngine();
    void KillEngine();
    // The engine button: starts a stopped engine, stops a running or starting one; inert while
    // `engineButtonInert` says so or while `canControl` is off.
    void ToggleEngine();
    // The gear control: forward (1) or reverse (−1).
    void SetDirection(int dir);
    void ToggleDirection();
    // Snaps the body to a pose at rest (spawning, teleporting).
    void Teleport(const engine::Vec3& pos, const engine::Quat& rot);

    static void Expose(engine::Exposer& e);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    void FindWheels();
    void ReadPlayerInputs(float dt);
    void UpdateEngineState(float dt);
    void UpdateGearbox(float dt, float wheelRpm);
    void ApplyWheels(float dt, float wheelRpm);
    float EngineTorqueAt(float rpm) const;
    float SteerLimit() const;
    engine::Rigidbody* GetBody() const;
    bool Drives(std::size_t wheelIndex) const;

    engine::Rigidbody* body_ = nullptr;
    EngineState engineState_ = EngineState::Off;
    float engineTimer_ = 0;
    float shiftTimer_ = 0;
    int pendingGear_ = 0;
    float brakeHeldFor_ = 0;
    float buttonSteer_ = 0;
    bool wheelsFound_ = false;
    std::vector<std::uint8_t> wheelFront_;
};

// Builds the hull, wheels and controller of a vehicle on `root` (its origin at the middle of the
// wheel contact patch line, on the ground): a rigid body whose centre of mass sits low, one box hull
// collider on a child "Hull", four wheels on children "WheelFL", "WheelFR", "WheelRL", "WheelRR", and
// a CarController with `tuning`. Returns the controller.
CarController* BuildVehicle(engine::GameObject& root, const VehicleTuning& tuning);

// --- AI driving -------------------------------------------------------------------------------------

// The six-ray obstacle fan that AI drivers steer away with. Rays start at the vehicle's position with
// the height of the controller's front-left wheel; a hit counts unless it is a trigger or belongs to
// the vehicle itself; each counted ray contributes from its near value (at 0 m) to 0 (at its length).
struct RayFan {
    enum Ray { Right25, Left25, Right7, Left7, Right90, Left90, kCount };
    bool counted[kCount]{};
    float distance[kCount]{};
    float contribution[kCount]{};
    float sum = 0;
    bool any = false;
    void Cast(engine::World& w, const CarController& car, std::uint32_t mask, float wideRayLength,
              float tightRayLength, float sideRayLength);
    static float Angle(Ray r);      // degrees, positive right
    static float NearValue(Ray r);  // contribution at 0 m
};

// The forward direction of `obj` turned by `degrees` about its up axis (positive right).
engine::Vec3 TurnedForward(const engine::GameObject& obj, float degrees);

// An ordered route: the waypoints are the objects in `points` when it is filled (the game fills it
// from a waypoint container's list), else the children of the route's object, in order.
class AIRoute : public engine::Component {
    BISKOTA_COMPONENT(AIRoute, engine::Component)
  public:
    bool loop = true;
    std::vector<engine::GameObject*> points;
    int Count() const;
    engine::GameObject* At(int i) const;
    // Index of the waypoint nearest to a position.
    int Nearest(const engine::Vec3& p) const;
    static void Expose(engine::Exposer& e);
};

// A trigger volume that tells AI drivers entering it to slow to `targetSpeed` (km/h) until they leave.
class BrakeZone : public engine::Component {
    BISKOTA_COMPONENT(BrakeZone, engine::Component)
  public:
    float targetSpeed = 20;
    static void Expose(engine::Exposer& e);
};

// The AI driver base: follows an AIRoute, senses with the ray fan, drives the CarController on the
// same object and recovers when stuck. Each physics step, while the controller's `canControl` is on:
// Navigation, FixedRaycasts, ApplyInputs, Resetting (the last three virtual).
class AIDriver : public engine::Component {
    BISKOTA_COMPONENT(AIDriver, engine::Component)
  public:
    CarController* carController = nullptr;
    AIRoute* route = nullptr;
    int currentWaypoint = 0;
    float nextWaypointPassRadius = 12;  // m, horizontal
    float maximumSpeed = 50;            // km/h cruising limit
    float cornerSpeed = 20;             // km/h at full steering

    // Sensing.
    std::uint32_t obstacleLayers = engine::kDefaultRaycastLayers;
    int wideRayLength = 20;
    int tightRayLength = 20;
    int sideRayLength = 3;
    float rayInput = 0;
    bool raycasting = false;
    bool ignoreWaypointNow = false;

    // Brake zones: entering a BrakeZone volume sets both, leaving the last one clears both.
    bool inBrakeZone = false;
    float maximumSpeedInBrakeZone = 0;

    // Driver requests applied to the controller.
    float steerInput = 0;
    float gasInput = 0;
    float brakeInput = 0;

    // Stuck recovery: slower than `stuckSpeed` for `stuckTime` while wanting to move → reverse for
    // `reverseTime`, then forward again.
    float stuckSpeed = 5;   // km/h
    float stuckTime = 4;    // s
    float reverseTime = 2;  // s
    float stuckTimer = 0;
    float reverseTimer = 0;
    bool recovering() const { return reverseTimer > 0; }

    static void Expose(engine::Exposer& e);
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The waypoint being driven to, or null.
    engine::GameObject* CurrentTarget() const;

  protected:
    virtual void Navigation(float dt);
    virtual void FixedRaycasts();
    virtual void ApplyInputs(float dt);
    virtual void Resetting(float dt);
    RayFan fan_;
    int brakeZonesInside_ = 0;
};

// --- Camera rig -------------------------------------------------------------------------------------

// The camera that follows the vehicle. Views: 0 behind the vehicle, 1 driver's cab, 2 orbit, 3 door,
// 4 and up the fixed cameras in `fixedViews`. Put it on an object with an engine Camera.
class VehicleCamera : public engine::Component {
    BISKOTA_COMPONENT(VehicleCamera, engine::Component)
  public:
    enum View { Behind = 0, Cab = 1, Orbit = 2, Door = 3, FirstFixed = 4 };

    static engine::StaticRef<VehicleCamera> Instance;
    // Raised on switching to the cab view / to any outside view.
    static engine::StaticEvent<> OnCabinCamera;
    static engine::StaticEvent<> OnTopCamera;
    // The number of touches on the screen when the free area was touched (the cab look follows the
    // finger at that index), and whether the free area is touched now (set by the HUD).
    static engine::StaticValue<int> touchIndex;
    static engine::StaticValue<std::function<bool()>> freeAreaTouched;

    CarController* target = nullptr;
    engine::GameObject* cabAnchor = nullptr;   // driver's eye point on the vehicle
    engine::GameObject* doorAnchor = nullptr;  // door view point on the vehicle
    std::vector<engine::GameObject*> fixedViews;

    // Behind view.
    float distance = 14;       // m behind the pivot
    float height = 4.5f;       // m above it
    float pivotHeight = 2.0f;  // look-at point over the vehicle's origin
    float followRate = 4;      // 1/s, position smoothing
    float rotationRate = 3;    // 1/s, heading smoothing
    float collisionRadius = 0.35f;
    std::uint32_t collisionMask = engine::kDefaultRaycastLayers;
    // Cab and orbit looks.
    float lookSensitivity = 0.2f;  // degrees per pixel of drag
    float orbitDistance = 16;

    int cameraMode() const { return mode_; }
    int ViewCount() const { return FirstFixed + static_cast<int>(fixedViews.size()); }
    void SwitchCamera(int slot);
    void ChangeCamera();  // next slot, wrapping (skips the door view)
    // Puts the camera straight behind the vehicle at once.
    void ResetCamera();
    float cabYaw() const { return cabYaw_; }
    float cabPitch() const { return cabPitch_; }

    static void Expose(engine::Exposer& e);
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void UpdateBehind(float dt, bool snap);
    void UpdateCab();
    void UpdateOrbit(float dt);
    void PlaceAt(engine::GameObject* anchor);
    bool DragDelta(engine::Vec2& delta);
    engine::Vec3 AvoidObstacles(const engine::Vec3& pivot, const engine::Vec3& desired) const;

    int mode_ = Behind;
    float heading_ = 0;  // smoothed yaw of the behind view, degrees
    engine::Vec3 smoothed_{0.0f};
    bool placed_ = false;
    float cabYaw_ = 0, cabPitch_ = 0;
    float orbitYaw_ = 0, orbitPitch_ = 20;
    engine::Vec2 lastPointer_{0.0f};
    bool dragging_ = false;
};

}  // namespace vehicle
