#pragma once
// Turns a map file into a city scene: roads with their markings, kerbs, pavements and colliders,
// the lanes' waypoints, a prefab for every placement and the generated scenery, under one root
// object carrying the city's Map marker. The same file always builds the same city.

#include <string>

#include "content/map/map_library.h"
#include "platform/engine.h"

namespace content::city {

// Builds `map` into the scene being built; returns the city's root.
engine::GameObject* BuildCity(engine::World& world, const map::CityMap& map);
// The same a piece at a time: the objects are made some hundred a piece, then woken as many a piece
// in hierarchy order. `root` is set by the first piece; `map` must outlive the steps.
engine::BuildSteps BuildCityInSteps(engine::World& world, const map::CityMap& map, engine::GameObject*& root);

// The scene builder of a shipped map (content/maps/<name>.map): read, built and woken a piece at a
// time when the scene is added in the background. A map with errors is not built: every error goes
// to the log and the scene stays empty.
engine::StagedSceneBuilder CitySceneBuilder(std::string mapName);

// What a built city holds, for benchmarks and checks.
struct CityCounts {
    int objects = 0;
    int staticColliders = 0;  // non-trigger colliders with no rigid body
    int triggers = 0;
    int waypoints = 0;  // of the lanes (walking waypoints not counted)
    int renderers = 0;
    int drawBatches = 0;  // distinct mesh and material pairs
};
CityCounts CountCity(const engine::GameObject& root);

}  // namespace content::city
