#pragma once
// The train of the level crossings: a locomotive and its coaches on a 1067 mm track.

#include <vector>

#include "content/models/library.h"

namespace models {

struct TrainParts {
    engine::GameObject* root = nullptr;      // faces +z; the locomotive at the front
    engine::GameObject* lastCart = nullptr;  // a point on the rear end of the last car
    std::vector<engine::GameObject*> cars;   // locomotive first
};
// A locomotive with `coaches` passenger coaches behind it (towards -z).
TrainParts BuildTrain(engine::World& world, int coaches, engine::GameObject* parent = nullptr);
inline constexpr float kTrainCarLength = 20.0f;  // each car, coupling gap included

}  // namespace models
