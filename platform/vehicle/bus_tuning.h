#pragma once
// The tuning of the 12 m city bus: every value that makes it drive like one, with its unit.
// Targets on a flat road: 0 → 50 km/h in 12–15 s, top speed near 90 km/h, 50 → 0 km/h within 25 m
// at full brake, a 90° city corner at 15 km/h, and no tipping over in normal driving.

#include "platform/vehicle.h"

namespace vehicle {

inline VehicleTuning CityBusTuning() {
    VehicleTuning t;
    // Body: 12 m long, 2.5 m wide, 13 t. The centre of mass sits low (engine, tanks and chassis
    // under the floor), which keeps the bus on its wheels when braking and cornering.
    t.massKg = 13000;                  // kg
    t.bodySize = {2.5f, 2.9f, 12.0f};  // m: width, height, length of the hull box
    t.bodyBottom = 0.45f;              // m: underside of the hull above the road
    t.centerOfMassHeight = 0.65f;      // m above the road
    t.centerOfMassForward = -0.6f;     // m from the middle (rear engine)
    // Wheels: two axles, 6.0 m wheelbase, front overhang 2.4 m, rear overhang 3.6 m.
    t.wheelRadius = 0.5f;           // m
    t.trackWidth = 2.05f;           // m between left and right wheel centres
    t.frontAxle = 3.6f;             // m ahead of the middle
    t.rearAxle = -2.4f;             // m behind the middle
    t.suspensionTravel = 0.3f;      // m from full extension to the bump stop
    t.suspensionStiffness = 60.0f;  // 1/s²: the spring sags 9.81 / 60 ≈ 0.16 m at rest (1.2 Hz)
    t.dampingCompression = 0.45f;   // fraction of critical damping
    t.dampingRelaxation = 0.55f;    // fraction of critical damping
    t.frictionSlip = 1.1f;          // tyre grip, like a friction coefficient
    t.rollInfluence = 0.05f;        // 0..1: how much the side forces roll the body
    // Engine: a 9 l diesel, governed at 2400 rpm; torque at full throttle (N·m at the crankshaft).
    t.idleRpm = 650;         // rpm
    t.maxRpm = 2400;         // rpm
    t.startDuration = 1.2f;  // s from the starter to running
    t.torqueCurve = {{600, 560}, {1000, 840}, {1400, 920}, {1800, 880}, {2200, 760}, {2400, 640}};
    // Automatic gearbox: five forward gears, one reverse.
    t.gearRatios = {4.8f, 2.8f, 1.8f, 1.3f, 1.0f};  // gearbox ratios, first to fifth
    t.reverseRatio = 3.4f;                          // gearbox ratio in reverse
    t.finalDrive = 4.9f;                            // axle ratio
    t.drivelineEfficiency = 0.88f;                  // fraction of the engine torque at the wheels
    t.shiftUpRpm = 2100;                            // rpm
    t.shiftDownRpm = 1000;                          // rpm
    t.shiftTime = 0.6f;                             // s without drive during a shift
    // Brakes and resistance.
    t.maxBrakeTorque = 9000;       // N·m per wheel at full brake
    t.idleBrakeTorque = 150;       // N·m per wheel when coasting (engine braking)
    t.rollingResistance = 0.008f;  // fraction of the weight
    t.dragCoefficient = 4.2f;      // N per (m/s)²: ½ · air density · Cd 0.7 · 10 m² frontal area
    // Steering.
    t.maxSteerAngle = 38;        // degrees at standstill
    t.highSpeedSteerAngle = 12;  // degrees at steerReductionSpeed
    t.steerReductionSpeed = 80;  // km/h
    t.steerRate = 2.0f;          // steering units per second with the buttons
    t.topSpeed = 90;             // km/h: no drive torque above it
    t.driveType = 0;             // rear-wheel drive
    return t;
}

}  // namespace vehicle
