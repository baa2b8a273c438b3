#pragma once
// The traffic vehicle templates of the registry: procedural models on a Bullet body with four
// wheel physics components, driven by an AIWheelDrive. Each template's data (mass, hull, wheels,
// drive type, torques, speeds and ray lengths) is one row of TrafficVehicleData().
//
// Scene events of every template: a large volume round the vehicle (a LODDetector that hears only
// the player's bus) starts the recycling when the bus is away and cancels it when the bus comes
// near; a StallDetector recycles a vehicle that has stood for 15 s, so nothing stays stuck in a lane.

#include <vector>

#include "platform/engine.h"
#include "traffic/ai_wheel_drive.h"

namespace content::traffic {

enum class TrafficModel { Sedan, Hatchback, Taxi, Pickup, Angkot, MiniBus, Truck, Motorbike };

struct TrafficVehicleData {
    const char* name;
    TrafficModel model;
    int paint;
    // Body.
    float massKg;
    engine::Vec3 hull;  // width, height, length of the collision box, m
    float hullBottom;   // its underside over the ground, m
    float hullForward;  // its middle ahead of the origin, m
    float centerOfMassHeight;
    // Wheel physics (the visible wheels are the model's).
    float wheelRadius, trackWidth, frontAxle, rearAxle;
    float suspensionTravel, suspensionStiffness;
    // Driving.
    DriveType driveType;
    float maxTorque, brakeTorque;  // N·m per wheel
    float maxSpeed;                // km/h
    float maxAngle, turnSpeed;     // degrees, 1/s
    float longRayLength, mediumRayLength, shortRayLength;
};

// Every template's data; entries 0 and 1 (a truck and a minibus) are the registry's rare ones.
const std::vector<TrafficVehicleData>& TrafficVehicleRows();
// The templates, one per row, in the same order (program constants: they outlive every pool).
const std::vector<const engine::Prefab*>& TrafficTemplates();

// Builds one traffic vehicle in `world` (active, at the origin).
engine::GameObject* BuildTrafficVehicle(engine::World& world, const TrafficVehicleData& data);

// The raycasting light cars (SimpleAI, moved without wheel physics): a few plain town cars on a
// kinematic body, handed out by the road spawners beside the wheeled traffic.
const std::vector<const engine::Prefab*>& LightCarTemplates();
engine::GameObject* BuildLightCar(engine::World& world, TrafficModel model, int paint);

// The radius round a vehicle within which the player's bus keeps it in traffic, and how long after
// the bus has gone beyond it the vehicle goes back to the pool.
inline constexpr float kPlayerNearRadius = 170;
inline constexpr float kAwayRecycleDelay = 2;
// How long a vehicle stands before it leaves the road: longer than the longest red light of the
// maps (26 s on a cross street), so that a queue waiting its turn at a light stays in traffic.
inline constexpr float kStallRecycleTime = 30;
// How long a vehicle stands while its driver gives it torque before it leaves the road: it is wedged.
inline constexpr float kWedgedRecycleTime = 6;

}  // namespace content::traffic
