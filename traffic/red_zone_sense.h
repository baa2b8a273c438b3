#pragma once
// How traffic vehicles see a red light: the red-light zones (trigger volumes tagged "TrafficLamp",
// active while their light is red) lie on a layer of their own, which a vehicle's straight-ahead ray
// tests, triggers included. A zone met in the vehicle's own direction of travel is a red light ahead;
// once the light turns green the zone is switched off and the way is clear again.

#include "platform/engine.h"

namespace traffic {

inline constexpr int kRedZoneLayer = 18;  // "RedZone"

// Whether a ray from `origin` along `forward`, `length` metres long, meets an active red-light zone
// that faces the way the ray points.
bool RedZoneAhead(engine::World& world, const engine::Vec3& origin, const engine::Vec3& forward,
                  float length);

}  // namespace traffic
