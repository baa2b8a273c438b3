#pragma once
// Buildings of five styles. Sizes come in whole bays (4 m wide) and floors (3.2 m; the ground
// floor 3.6 m), so the same spec always gives the same shared mesh and repeated buildings draw
// instanced. The origin is on the ground at the middle of the front wall; the front faces +z and
// the building extends towards -z.

#include "content/models/library.h"
#include "content/models/textures.h"

namespace models {

struct BuildingSpec {
    BuildingStyle style = BuildingStyle::Shophouse;
    int bays = 3;       // across the front
    int floors = 2;     // including the ground floor
    int depthBays = 3;  // along the sides
    int variant = 0;    // colour / sign variant, 0..kFacadeVariants-1
};

inline constexpr float kBayWidth = 4.0f;
inline constexpr float kFloorHeight = 3.2f;
inline constexpr float kGroundFloorHeight = 3.6f;

engine::GameObject* BuildBuilding(engine::World& world, const BuildingSpec& spec,
                                  engine::GameObject* parent = nullptr);
// Height of the walls (without roof) for a number of floors.
float BuildingHeight(int floors);

}  // namespace models
