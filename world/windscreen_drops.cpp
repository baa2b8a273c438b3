/*
 * Turns elapsed time and the wipers' state into one wetness value, shown as the drops' opacity.
 */
#include "world/windscreen_drops.h"

#include <algorithm>

void WindscreenDrops::OnEnable() {
    wetness = 0;
    if (dropMaterial) dropMaterial->SetFloat("_Opacity", 0);
}

void WindscreenDrops::Update() {
    const float dt = world().deltaTime();
    wetness += dt / std::max(gatherTime, 0.01f);
    // By default 0.2 gathers against 1.5 wiped per second, clearing full wetness in about 0.8
    // seconds.
    if (wiperAnim && wiperAnim->GetBool("BoolOn")) wetness -= dt * clearRate;
    wetness = std::clamp(wetness, 0.0f, 1.0f);
    if (dropMaterial) dropMaterial->SetFloat("_Opacity", wetness);
}

void WindscreenDrops::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("wetness", &WindscreenDrops::wetness);
}
