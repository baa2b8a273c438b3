#pragma once
// People: low-poly figures with a rig (hips, torso, head, arms, legs, shins) and an animator whose
// states the renderer shows ("Idle", "Walk", "Climb", "Sit", "Drive", "Wave", "Cheer", "Whistle";
// the bool "boolWalk" walks over any standing state). The figure stands on its origin, facing +z.
//
// Suggested clip names for the clip players of passengers, conductors and police officers:
// {"Idle", "Walk", "Climb", "Sit", "Idle"} (passengers: 2 climb, 3 sit), and for the conductor
// {"Idle", "Walk", "Climb", "Idle", "Idle"} (3 at the foot of the steps, 4 at the door).

#include <vector>

#include "content/models/library.h"
#include "platform/engine/animator.h"

namespace models {

enum class PersonRole { Adult, Woman, Child, Conductor, Police, Driver, Student };

struct PersonOptions {
    PersonRole role = PersonRole::Adult;
    std::uint32_t seed = 1;  // picks skin, hair, trousers and (for plain people) the shirt
};

struct FigureParts {
    engine::GameObject* root = nullptr;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* body = nullptr;  // the torso: its material is the clothing variant
    engine::GameObject* head = nullptr;
};

FigureParts BuildPerson(engine::World& world, const PersonOptions& options, engine::GameObject* parent = nullptr);

// Clothing variants for the body (one shared material per colour).
std::vector<MaterialPtr> ClothingMaterials();

}  // namespace models
