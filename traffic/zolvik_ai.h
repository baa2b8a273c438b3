#pragma once
// A large vehicle on the car controller of the vehicle package, driven along the waypoint graph.
// Once per physics step it steers toward its waypoint (taking the next one within
// `nextWaypointPassRadius`), throttles and brakes, and senses what lies ahead: either the six-ray
// fan that steers it round obstacles (`canOvertake`; an obstacle met by both rays of a pair slows it
// instead), or three short rays that slow it to `maximumSpeedInBrakeZone` while any of them meets
// something (trigger volumes included). Navigation uses the sensing of the step before.

#include <cstdint>

#include "platform/engine.h"
#include "platform/vehicle.h"

class Waypoint;

class ZolvikAI : public engine::Component {
    BISKOTA_COMPONENT(ZolvikAI, engine::Component)
  public:
    vehicle::CarController* carController = nullptr;  // the controller on the same object

    bool canOvertake = false;
    std::uint32_t obstacleLayers = engine::kAllLayers;
    int wideRayLength = 20;   // m, the ±25° rays (0.7 × and 0.6 × of it in brake-check mode)
    int tightRayLength = 20;  // m, the ±7° rays
    int sideRayLength = 3;    // m, the ±90° rays
    float sideAngle = 15;     // degrees, the angled rays of brake-check mode

    float rayInput = 0;
    bool raycasting = false;
    float steerInput = 0;  // −1..1
    float gasInput = 0;    // 0..1
    float brakeInput = 0;  // 0..1

    bool limitSpeed = false;
    float maximumSpeed = 100;  // km/h
    bool smoothedSteer = true;
    float maximumSpeedInBrakeZone = 10;  // km/h; kept above 0 (the brake-zone rules divide by it)
    bool inBrakeZone = false;

    Waypoint* currentWaypoint = nullptr;
    int nextWaypointPassRadius = 40;  // m, horizontal
    bool ignoreWaypointNow = false;

    // The three steps of a physics step, in the order FixedUpdate runs them.
    void Navigation();
    void ApplyInputs(float dt);
    void Sensing();

    static void Expose(engine::Exposer& e);
    void Awake() override;
    void FixedUpdate() override;

  private:
    // Where every ray starts: the vehicle's position at the height of its front-left wheel.
    engine::Vec3 RayOrigin() const;
    void BrakeCheck();
    vehicle::RayFan fan_;
};
