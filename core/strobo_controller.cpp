/*
 * Passes one variation number to the strobe animators and uses it as the index of the bar's
 * colour.
 */
#include "core/strobo_controller.h"

void StroboController::SetVariation(int id) {
    if (id < 0) return;
    for (auto* anim : stroboAnim)
        if (anim) anim->SetInteger("intVariation", id);
    // A variation without a colour still changes the pattern and leaves the bar as it was.
    if (strobeListMat && static_cast<std::size_t>(id) < strobeListColor.size())
        strobeListMat->color = strobeListColor[static_cast<std::size_t>(id)];
}

void StroboController::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetVariation", &StroboController::SetVariation);
}
