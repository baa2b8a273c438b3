/*
 * Copies another wheel's world height and local x rotation, keeping its own x and z.
 */
#include "core/copy_wheel.h"

void CopyWheel::LateUpdate() {
    if (!wheel) return;
    engine::GameObject& o = go();
    const engine::Vec3 own = o.position();
    o.SetPosition({own.x, wheel->position().y, own.z});
    o.SetLocalEulerAngles({wheel->localEulerAngles().x, 0, 0});
}
