/*
 * Draws one index per enabling and puts that material in the first slot of each renderer, leaving
 * further slots alone.
 */
#include "presentation/random_mat.h"

void RandomMat::OnEnable() {
    if (mats.empty()) return;
    const auto& mat =
        mats[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(mats.size())))];
    for (auto* r : rend) {
        if (!r) continue;
        if (r->materials.empty())
            r->materials.push_back(mat);
        else
            r->materials[0] = mat;
    }
}
