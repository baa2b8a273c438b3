#pragma once
// People: low-poly figures with a rig (hips, torso, head, arms, legs, shins) and an animator whose
// states the renderer shows ("Idle", "Walk", "Climb", "Sit", "Drive", "Wave", "Cheer", "Whistle";
// the bool "boolWalk" walks over any standing state). The figure stands on its origin, facing +z.
//
// Clip players of passengers, conductors and police officers index their clips by number:
// FigureClipNames() gives 0 waiting, 1 walking, 2 climbing the steps, 3 seated (for a conductor:
// standing at the foot of the steps), 4 standing (a conductor inside at the door).

#include <string>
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

FigureParts BuildPerson(engine::World& world, const PersonOptions& options,
                        engine::GameObject* parent = nullptr);

const std::vector<std::string>& FigureClipNames();

// Clothing variants for the body (one shared material per colour).
std::vector<MaterialPtr> ClothingMaterials();

}  // namespace models
