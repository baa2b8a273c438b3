#pragma once
// The people of the trip loop: the passenger templates the traffic registry hands out (procedural
// figures with their clip player, walking behaviour, queueing ray and collider), and the conductor
// who rides on the player's bus.

#include <vector>

#include "platform/engine.h"

class BusElementAssistant;

namespace content {

// Walking speeds of passengers, m/s.
inline constexpr float kPassengerWalkSpeed = 1.4f;
inline constexpr float kPassengerStairSpeed = 1.0f;

// The passenger templates (men, women, students, children in several looks); program constants,
// so pools keyed by them live as long as the program.
const std::vector<const engine::Prefab*>& PassengerTemplates();

// Puts the conductor on the bus beside the door, with his walking chain from inside the door down to
// the foot of the steps. The bus's stairs must be wired first.
engine::GameObject* BuildConductor(engine::World& world, BusElementAssistant& bus);

}  // namespace content
