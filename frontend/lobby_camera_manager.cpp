/*
 * Follows drag steps only while enabled, turning the camera about the world's up axis and then
 * about its own right axis, with position and rotation changing together.
 */
#include "frontend/lobby_camera_manager.h"

#include <glm/gtc/quaternion.hpp>

#include "presentation/gesture_manager.h"

namespace {

// Turns the object about `axis` (world) through `centre` by `degrees`.
void RotateAround(engine::GameObject& o, const engine::Vec3& centre, const engine::Vec3& axis,
                  float degrees) {
    const engine::Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the centre and the orientation get the same turn, so the centre keeps its
    // place in the view.
    o.SetPositionAndRotation(centre + turn * (o.position() - centre), turn * o.rotation());
}

}  // namespace

void LobbyCameraManager::OnEnable() {
    GestureManager::OnMoving += engine::Handler<engine::Vec2>::Bind<&LobbyCameraManager::RotateArround>(this);
}

void LobbyCameraManager::OnDisable() {
    GestureManager::OnMoving -= engine::Handler<engine::Vec2>::Bind<&LobbyCameraManager::RotateArround>(this);
}

void LobbyCameraManager::RotateArround(engine::Vec2 delta) {
    if (!rotationCenter) return;
    const engine::Vec3 centre = rotationCenter->position();
    if (isX) RotateAround(go(), centre, engine::kUp, delta.x * sensitivity);
    if (isY) {
        // Blocks only steps with positive y at or below the centre's height; the sideways turn
        // above has already been applied.
        if (delta.y > 0 && go().position().y <= centre.y) return;
        RotateAround(go(), centre, go().right(), -delta.y * sensitivity);
    }
}

void LobbyCameraManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("sensitivity", &LobbyCameraManager::sensitivity);
    e.Field("isX", &LobbyCameraManager::isX);
    e.Field("isY", &LobbyCameraManager::isY);
}
