#pragma once
// A city bus on a flat (or tilted) test ground, driven by writing its controller's inputs.

#include <cmath>
#include <memory>

#include "platform/engine.h"
#include "platform/engine/physics.h"
#include "platform/vehicle.h"
#include "platform/vehicle/bus_tuning.h"

namespace vehicle_test {

using engine::Vec3;

// A square static ground mesh of 2·half metres, tilted by `slopeDeg` about the x axis (rising to +z).
inline engine::GameObject* Ground(engine::World& w, float half = 4000, float slopeDeg = 0) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    auto* o = w.CreateObject("Ground");
    o->localRotation = engine::Euler(-slopeDeg, 0, 0);
    o->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    return o;
}

// Builds the bus at `pos`, takes its inputs away from the devices and lets it settle on its springs.
inline vehicle::CarController* SpawnBus(engine::World& w, Vec3 pos = {0, 0, 0},
                                        engine::Quat rot = {1, 0, 0, 0},
                                        const vehicle::VehicleTuning& t = vehicle::CityBusTuning()) {
    auto* bus = w.CreateObject("Bus");
    bus->SetPositionAndRotation(pos, rot);
    auto* car = vehicle::BuildVehicle(*bus, t);
    car->aiControlled = true;
    return car;
}

inline void Steps(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(w.fixedDeltaTime());
}

// Heading about the up axis in degrees (0 along +z, positive turning right).
inline float Heading(const engine::GameObject& o) {
    Vec3 f = o.forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
}

// Drives at full throttle until `kmh` (or `maxSeconds`); returns the time taken, or -1.
inline float AccelerateTo(engine::World& w, vehicle::CarController& car, float kmh, float maxSeconds = 60) {
    car.gasInput = 1;
    car.brakeInput = 0;
    float t = 0;
    while (t < maxSeconds) {
        Steps(w, 1);
        t += w.fixedDeltaTime();
        if (std::fabs(car.signedSpeed) >= kmh) return t;
    }
    return -1;
}

// Holds a speed with a simple proportional throttle/brake for `seconds`.
inline void HoldSpeed(engine::World& w, vehicle::CarController& car, float kmh, float seconds) {
    for (float t = 0; t < seconds; t += w.fixedDeltaTime()) {
        float err = kmh - std::fabs(car.signedSpeed);
        car.gasInput = std::clamp(err * 0.3f, 0.0f, 1.0f);
        car.brakeInput = std::clamp(-err * 0.1f, 0.0f, 1.0f);
        Steps(w, 1);
    }
}

}  // namespace vehicle_test
