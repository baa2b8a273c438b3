/*
 * Bumps a shared counter whenever a city comes or goes, and clears away the loading scene on
 * enable.
 */
#include "frontend/map.h"

#include "frontend/loading_manager.h"

void Map::OnEnable() {
    ++changes.get();
    if (LoadingManager::AliveAndActive()) world().UnloadSceneAsync("Loading");
}

void Map::OnDisable() {
    ++changes.get();
}

void Map::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("mapName", &Map::mapName, false);
}
