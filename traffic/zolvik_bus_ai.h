#pragma once
// The AI driver of a city bus: the vehicle package's route-following driver with its own sensing.
// Without `canOvertake` one ray straight ahead from the bus's nose, `speed × 0.6 + minRayLength`
// metres long, holds the bus behind a vehicle (a full stop, no throttle) and lets it go once the way
// is clear; with it, the six-ray fan steers the bus round what lies ahead. Inside a red-light zone
// (a volume tagged "TrafficLamp") the bus keeps the brake state it came in with and the stuck
// recovery rests; it never stays in reverse unless `canReverse`.
//
// A red light ahead (an active zone facing the bus's way, within the forward ray's reach) holds the
// bus as a vehicle ahead would, so that it stops before the line rather than in the zone. A zone that
// is switched off (the light turned green) while the bus is inside reports no exit; the bus counts
// it as left at its next step.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/vehicle.h"

class ZolvikBusAI : public vehicle::AIDriver {
    BISKOTA_COMPONENT(ZolvikBusAI, vehicle::AIDriver)
  public:
    std::uint32_t vehicleLayer = engine::kAllLayers;  // what counts as a vehicle ahead
    std::uint32_t layerMask = engine::kAllLayers;     // the fan's layers, set when enabled
    float brakeRayLength = 0;                         // m, this step's forward ray
    float minRayLength = 2.5f;                        // m, the forward ray at a standstill
    bool canOvertake = false;
    bool inTrafficLamp = false;
    bool canReverse = false;
    // Where the forward ray starts: this far ahead of the vehicle's origin (its nose), metres.
    float noseOffset = 0;
    // Read-outs: held before a red light at the last step; how many times it came to rest there.
    bool heldAtRedLight = false;
    int redLightStops = 0;

    static void Expose(engine::Exposer& e);
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  protected:
    void FixedRaycasts() override;
    void Resetting(float dt) override;

  private:
    // Drops the red-light zones that were switched off while the bus was inside them.
    void ForgetSwitchedOffZones();
    bool RedLightAhead(const engine::Vec3& origin, float length) const;
    // Zones the bus is inside; a handful at most (a junction's approach), kept without allocating
    // after the first few.
    std::vector<engine::Ref<engine::GameObject>> lampZones_;
    bool stopCounted_ = false;
    float zoneSpeed_ = 0;  // the target speed of the brake-zone volume the bus is in
};
