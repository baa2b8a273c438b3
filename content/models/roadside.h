#pragma once
// Groups of people the road's events show: the children who call for the musical horn, and the
// police ticket scene (a patrol car and its officer) placed beside a bus that ran a red light.

#include <vector>

#include "content/models/figures.h"
#include "content/models/vehicles.h"

namespace models {

struct HornAudienceParts {
    engine::GameObject* root = nullptr;  // the group faces +z; turning the root turns them all
    std::vector<FigureParts> children;   // "Wave" while chanting, "Cheer" when they cheer
};
// `count` children (1..12) in a loose row along x, varied by `seed`.
HornAudienceParts BuildHornAudience(engine::World& world, int count, std::uint32_t seed,
                                    engine::GameObject* parent = nullptr);

struct TicketSceneParts {
    engine::GameObject* root = nullptr;
    PoliceCarParts car;
    FigureParts officer;  // stands beside the car's front door
};
// The patrol car pointing along +z with its lights flashing, and the officer beside it.
TicketSceneParts BuildTicketScene(engine::World& world, engine::GameObject* parent = nullptr);

}  // namespace models
