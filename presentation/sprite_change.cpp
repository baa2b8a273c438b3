/*
 * Takes the shared counter modulo the list's length, then advances it: with three sprites, 4 picks
 * index 1. A failed start leaves the counter as it was.
 */
#include "presentation/sprite_change.h"

void SpriteChange::Start() {
    auto* img = go().GetComponent<engine::Image>();
    if (!img || sps.empty()) {
        engine::log::Error("SpriteChange on {}: no image or no sprites", go().name);
        return;
    }
    img->sprite = sps[static_cast<std::size_t>(cuSP.get() % static_cast<int>(sps.size()))];
    cuSP = cuSP.get() + 1;
}
