#pragma once
// Traffic vehicles and the police patrol car. Frame as for the bus: x right, y up, z forward, the origin on
// the ground under the middle of the body. Body meshes are shared per kind and paint colours are shared
// materials, so a street of cars draws instanced.

#include <vector>

#include "content/models/library.h"
#include "platform/engine/animator.h"

namespace models {

enum class VehicleKind { Sedan, Hatchback, Pickup, Angkot, MiniBus, Truck };
inline constexpr int kVehicleKinds = 6;
inline constexpr int kCarPaints = 10;

struct VehicleParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;
    MaterialPtr paint;  // shared per paint colour
    // Visible wheels (spin about x; the front ones also steer about y): left, right.
    engine::GameObject* frontWheels[2] = {};
    engine::GameObject* rearWheels[2] = {};
    engine::GameObject* extraWheels[2] = {};    // the trucks' second rear axle, else null
    engine::GameObject* brakeLights = nullptr;  // lit lenses, shown while braking
    engine::GameObject* headLights = nullptr;   // lit lenses, shown at night
    engine::GameObject* sensor = nullptr;       // the point at the front bumper where rays start
    float length = 0, width = 0, wheelRadius = 0;
};

// `paint` picks the body colour (taken modulo kCarPaints).
VehicleParts BuildVehicle(engine::World& world, VehicleKind kind, int paint,
                          engine::GameObject* parent = nullptr);
const char* VehicleName(VehicleKind kind);

// A police patrol car (a sedan in the police's colours) with a light bar on the roof whose
// lamps alternate while its animator's bool "boolBlink" is set.
struct PoliceCarParts {
    VehicleParts car;
    engine::GameObject* lightBar = nullptr;
    engine::Animator* animator = nullptr;
};
PoliceCarParts BuildPoliceCar(engine::World& world, engine::GameObject* parent = nullptr);

}  // namespace models

namespace models {

// A taxi: a sedan in one of the taxi liveries (`livery` modulo 2: blue, white) with a lit roof sign.
VehicleParts BuildTaxi(engine::World& world, int livery, engine::GameObject* parent = nullptr);

// A motorbike with its rider. The two visible wheels stand in both entries of `frontWheels` and of
// `rearWheels` (left and right are the same wheel).
VehicleParts BuildMotorbike(engine::World& world, int paint, engine::GameObject* parent = nullptr);

}  // namespace models
