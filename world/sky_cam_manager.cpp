/*
 * Copies the rotation in the late update; without a target nothing changes.
 */
#include "world/sky_cam_manager.h"

void SkyCamManager::LateUpdate() {
    if (engine::GameObject* t = target.get()) go().SetRotation(t->rotation());
}
