#include "content/traffic/ai_bus.h"

#include <cmath>

#include "content/models/bus_model.h"
#include "content/models/wheel_poses.h"
#include "platform/vehicle.h"
#include "platform/vehicle/bus_tuning.h"
#include "traffic/bus_stop_dwell.h"
#include "traffic/traffic_layers.h"
#include "traffic/zolvik_bus_ai.h"

namespace content::traffic {

std::uint32_t AIBusObstacleMask() {
    return (1u << 0) | (1u << ::traffic::kPlayerLayer) | (1u << ::traffic::kTrafficLayer);
}

std::uint32_t AIBusVehicleMask() {
    return (1u << ::traffic::kPlayerLayer) | (1u << ::traffic::kTrafficLayer);
}

ZolvikBusAI* BuildAIBus(engine::World& w, engine::GameObject* parent, vehicle::AIRoute* route, int startAt,
                        const engine::Vec3& pos, const engine::Vec3& heading, const AIBusOptions& o) {
    engine::GameObject* root = w.CreateObject("AIBus", parent);
    root->SetActive(false);  // every component's data in place before it wakes
    root->tag = "Bus";
    root->layer = ::traffic::kTrafficLayer;
    const float yaw = glm::degrees(std::atan2(heading.x, heading.z));
    root->SetPositionAndRotation(pos, engine::Euler(0, yaw, 0));

    vehicle::VehicleTuning tuning = vehicle::CityBusTuning();
    vehicle::CarController* car = vehicle::BuildVehicle(*root, tuning);
    for (engine::GameObject* child : root->children()) child->layer = root->layer;

    models::BusOptions look;
    look.livery = o.livery;
    look.interior = false;
    look.driver = false;
    look.ownMaterials = false;  // shared livery materials: a line of buses draws instanced
    const models::BusParts parts = models::BuildBus(w, look, root);
    auto* poses = root->AddComponent<models::WheelPoses>();
    poses->car = car;
    for (int i = 0; i < 4; ++i) poses->visuals[static_cast<std::size_t>(i)] = parts.wheels[i];

    auto* ai = root->AddComponent<ZolvikBusAI>();
    ai->carController = car;
    ai->route = route;
    ai->currentWaypoint = startAt;
    ai->maximumSpeed = o.cruiseSpeed;
    ai->cornerSpeed = o.cornerSpeed;
    ai->nextWaypointPassRadius = 10;
    ai->canOvertake = o.canOvertake;
    ai->obstacleLayers = AIBusObstacleMask();
    ai->vehicleLayer = AIBusVehicleMask();
    ai->noseOffset = tuning.bodySize.z * 0.5f + tuning.centerOfMassForward;
    ai->wideRayLength = 16;
    ai->tightRayLength = 20;
    ai->sideRayLength = 3;
    // A corner cut too tight leaves the nose against a kerb or a post: backing off frees it.
    ai->canReverse = true;

    auto* dwell = root->AddComponent<BusStopDwell>();
    dwell->carController = car;
    dwell->doorAnimator = parts.doorAnimator;
    dwell->dwellTime = o.dwellTime;

    // Left switched off: its line's keeper switches it on when the player's bus is near.
    return ai;
}

}  // namespace content::traffic
