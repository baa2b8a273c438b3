#pragma once
// "TestRoad": a straight 2 km road with the player's bus at its start, the trip hub, a bus stop at
// 150 m, checkpoints every 250 m and the driving HUD. Everything of the trip core can be driven here
// from the console: throttle, door, horns, lights, winkers, strobe, the trip events and the saves.

#include <string>

#include "platform/engine.h"

namespace content {

inline constexpr const char* kTestRoadScene = "TestRoad";
inline constexpr float kTestRoadLength = 2000;          // m, along +z from the origin
inline constexpr float kTestRoadStopAt = 150;           // m
inline constexpr float kTestRoadCheckpointEvery = 250;  // m

void BuildTestRoadScene(engine::World& world, engine::Scene& scene);

// The bus prefab of the test road: vehicle, seats, stairs, door, lights, winkers, strobe, driver and
// ticket scene, all under a root named "Bus"; the bus component is enabled last. `hud` (optional)
// is handed to the bus before its first frame.
engine::GameObject* BuildTestBus(engine::World& world, engine::GameObject* hud);

}  // namespace content
