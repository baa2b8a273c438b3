#pragma once
// The collision layers traffic relies on, set up once per world by the traffic registry: the traffic
// vehicles' own layer, the probe's layer (it hears only vehicles and the player's bus) and the layer
// of the large volumes that tell a traffic vehicle whether the player's bus is near (they hear only
// the player).

#include <cstdint>

#include "platform/engine.h"

namespace traffic {

inline constexpr int kTrafficLayer = 10;      // "Traffic"
inline constexpr int kPlayerLayer = 8;        // "Player"
inline constexpr int kProbeLayer = 14;        // "TrafficProbe"
inline constexpr int kPlayerSenseLayer = 15;  // "PlayerSense"

// Names the layers (and the red-light zones' layer) and limits what the two volumes meet; idempotent.
void SetupTrafficLayers(engine::World& w);

// What a traffic vehicle's sensor rays test: other vehicles, the player's bus and plain obstacles.
std::uint32_t ObstacleMask();

}  // namespace traffic
