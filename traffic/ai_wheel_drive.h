#pragma once
// The AI car driver: drives one traffic vehicle on wheel physics along the waypoint graph. Each frame
// it senses obstacles with a fan of rays from its sensor point, steers toward its waypoint, takes a
// successor on arrival, and sets the wheels' motor torque, brake torque and steer angle.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "traffic/junction_gate.h"

class Waypoint;

enum class DriveType : std::int32_t { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };

class AIWheelDrive : public engine::Component {
    BISKOTA_COMPONENT(AIWheelDrive, engine::Component)
  public:
    float maxAngle = 30;        // degrees
    float maxTorque = 300;      // N·m on each driven wheel
    float brakeTorque = 30000;  // N·m on every wheel while braking
    float criticalSpeed = 5;    // wheel sub-stepping threshold
    int stepsBelow = 5;
    int stepsAbove = 1;
    Waypoint* waypoint = nullptr;
    std::uint32_t obstacleLayer = engine::kDefaultRaycastLayers;
    float arriveDistance = 5;   // m
    float mediumRayLength = 6;  // m, the ±25° rays of normal mode
    float longRayLength = 10;   // m, the straight-ahead rays
    float shortRayLength = 3;   // m, the ±80° rays of avoid mode
    // m: the straight-ahead ray of normal mode sweeps a ball this wide (half the vehicle's width), so
    // that it meets a vehicle ahead that keeps to one side of the lane; 0 for a plain ray.
    float sweepRadius = 0;
    float targetSteerAngle = 0;  // degrees
    float targetTorque = 0;
    float turnSpeed = 4;     // 1/s
    float currentSpeed = 0;  // km/h, measured
    float maxSpeed = 20;     // km/h
    float stiffSpeed = 5;    // m/s
    bool canAvoid = false;
    bool avoiding = false;
    bool braking = false;
    bool recycling = false;
    bool waitingAtJunction = false;  // held short of a junction box that is not clear for it
    // What the sensor met last frame, for diagnostics: the ray (0, 1, 2 …; -1 none) and the object.
    int obstacleRay = -1;
    engine::Ref<engine::GameObject> obstacle;
    std::vector<engine::GameObject*> frontWheels;
    std::vector<engine::GameObject*> rearWheels;
    std::vector<engine::GameObject*> extraWheel;
    engine::GameObject* sensor = nullptr;
    engine::Vec3 frontPos{0.0f};
    engine::Quat frontRot{1, 0, 0, 0};
    engine::Vec3 rearPos{0.0f};
    engine::Quat rearRot{1, 0, 0, 0};
    DriveType driveType = DriveType::RearWheelDrive;
    std::vector<vehicle::WheelCollider*> m_Wheels;

    // Whether the traffic registry counted this vehicle against its limit when it handed it out
    // (vehicles of the crowd spawner are not counted, and so are not counted back).
    bool countedByRegistry = false;

    float ArriveDistance() const { return avoiding ? arriveDistance * 3 : arriveDistance; }
    void SetWaypoint(Waypoint* w) { waypoint = w; }
    void StartRecycle(float delay);
    void CancelRecycle();
    // Counts the vehicle back in the registry and returns it to the pool.
    void Recycling();
    void StiffMove();

    static void Expose(engine::Exposer& e);
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void Sense();
    void Steer();
    void CheckArrival();
    void Drive(float dt);
    bool IsFront(const vehicle::WheelCollider& w) const;
    std::vector<std::uint8_t> front_;  // parallel to m_Wheels
    JunctionGate gate_;
    float length_ = 4;  // m, nose to tail (twice the sensor's reach ahead of the origin)
    bool stopBody_ = false;
};
