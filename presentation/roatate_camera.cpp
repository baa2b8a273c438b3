/*
 * Adds the mouse axes times the sensitivity to the angles each frame: 0.5 at sensitivity 5 adds
 * 2.5, with the vertical axis negated.
 */
#include "presentation/roatate_camera.h"

void RoatateCamera::Update() {
    const engine::Input& in = world().input();
    go().SetEulerAngles(go().eulerAngles() + engine::Vec3{-in.GetAxis("Mouse Y") * senstivity,
                                                          in.GetAxis("Mouse X") * senstivity, 0});
}

void RoatateCamera::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("senstivity", &RoatateCamera::senstivity);
}
