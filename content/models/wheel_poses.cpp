/*
 * Copies each physics wheel's world pose onto its drawn wheel in LateUpdate, pairing the two lists
 * by index and skipping missing entries.
 */
#include "content/models/wheel_poses.h"

#include "platform/vehicle.h"

namespace models {

void WheelPoses::LateUpdate() {
    if (!car) return;
    for (std::size_t i = 0; i < car->wheels.size() && i < visuals.size(); ++i) {
        if (!visuals[i] || !car->wheels[i]) continue;
        engine::Vec3 p;
        engine::Quat q;
        car->wheels[i]->GetWorldPose(p, q);
        visuals[i]->SetPositionAndRotation(p, q);
    }
}

}  // namespace models
