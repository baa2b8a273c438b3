#pragma once
// Gives a model's parts one material drawn at random, anew at each enabling.

#include <memory>
#include <vector>

#include "platform/engine.h"

class RandomMat : public engine::Component {
    BISKOTA_COMPONENT(RandomMat, engine::Component)
  public:
    std::vector<std::shared_ptr<engine::Material>> mats;
    std::vector<engine::MeshRenderer*> rend;

    void OnEnable() override;
};
