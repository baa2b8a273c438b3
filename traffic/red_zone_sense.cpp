#include "traffic/red_zone_sense.h"

namespace traffic {

namespace {

// A zone across the vehicle's path, not one beside it that it passes at an angle inside a junction.
constexpr float kSameWay = 0.7f;

}  // namespace

bool RedZoneAhead(engine::World& world, const engine::Vec3& origin, const engine::Vec3& forward,
                  float length) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(world, origin, forward, hit, length, 1u << kRedZoneLayer,
                                  engine::QueryTriggerInteraction::Collide))
        return false;
    if (!hit.gameObject || !hit.gameObject->CompareTag("TrafficLamp")) return false;
    return glm::dot(hit.gameObject->TransformDirection({0, 0, 1}), forward) > kSameWay;
}

}  // namespace traffic
