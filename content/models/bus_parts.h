#pragma once
// Small components that the bus model carries, and the builders of its interior and bumpers.

#include <array>

#include "content/models/bus_model.h"

namespace models {

// Shows `alternate` exactly while `primary` is hidden (the double-deck body while the high-deck
// body is switched off), and lifts what stands on the roof (`roofRider`, built on the primary
// body's roof) by `alternateRise` while the alternate body shows.
class AlternateBody : public engine::Component {
    BISKOTA_COMPONENT(AlternateBody, engine::Component)
  public:
    engine::Ref<engine::GameObject> primary, alternate, roofRider;
    float alternateRise = 0;
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

// How far the steering wheel leans back from upright, degrees about x.
inline constexpr float kSteeringTilt = -55;

// The cab's instruments: needles for speed, engine speed and fuel, the gear letter and the
// steering wheel. Whoever knows the values (the bus) writes them each frame.
class BusDashboard : public engine::Component {
    BISKOTA_COMPONENT(BusDashboard, engine::Component)
  public:
    static void Expose(engine::Exposer& e);
    float speed = 0;  // km/h
    float rpm = 0;
    float fuel = 1;   // 0 empty .. 1 full
    int gear = 1;     // 0 D, 1 N, 2 R, 3 P
    float steer = 0;  // -1 full left .. 1 full right
    engine::Ref<engine::GameObject> speedNeedle, rpmNeedle, fuelNeedle, steeringWheel;
    MaterialPtr gearMaterial;
    void LateUpdate() override;
};

// The cabin (floor, walls open at the windows, ceiling, poles), the seats, the driver's place and
// the dashboard, under a new "Interior" object of the bus.
void BuildBusInterior(engine::World& world, BusParts& parts, const BusOptions& options);

}  // namespace models
