#pragma once
// The game components of a bus stop and a terminal, put on the prefabs the city builder places
// beside the kerb lane (their root on the kerb line facing the direction of travel: local -x the
// pavement, +x the kerb lane).
//
// A stop gets:
// - "Halte": the HalteBehaviour on a box over the kerb lane (18 m long) in which the bus counts as
//   stopped; its own axes are turned so that its local -Y points out to the road (its reference
//   direction) and its local Z up;
// - a HumanSpawnPoint on every standing place;
// - "Approach": a PlayerDetector 160 m long round the stop that fills it (`Populate`) as the bus
//   comes near and returns those left standing (`RecycleNPC`) once the bus has gone.
// A terminal gets "Terminal": the TerminalBehaviour on a 30 m box over the kerb lane (its local +X
// out to the road), the meeting point as a walking waypoint, and a guidance marker above it.

#include <string>
#include <vector>

#include "platform/engine.h"

class HalteBehaviour;
class TerminalBehaviour;

namespace content::stops {

inline constexpr float kStopAreaLength = 18;
inline constexpr float kTerminalAreaLength = 30;
inline constexpr float kApproachLength = 160;
// The bus counts as stopped in first gear; while it is faster the test repeats every half second.
inline constexpr float kSpeedThreshold = 0;
inline constexpr float kCheckIteration = 0.5f;

HalteBehaviour* WireHalte(engine::World& world, engine::GameObject* root, float laneWidth,
                          const std::vector<engine::GameObject*>& places);
TerminalBehaviour* WireTerminal(engine::World& world, engine::GameObject* root, float laneWidth,
                                engine::GameObject* meetingPoint, const std::string& map);

}  // namespace content::stops
