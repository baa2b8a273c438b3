/*
 * Turns map requests into background scene loads. AddScene lists the name, queues a request and
 * starts a coroutine on the live loader; each coroutine takes one request, loads its scene and
 * waits for the end. Enabling the loader feeds the saved start city through the same path. The
 * list of names is static while the queue and canvas belong to the instance, so AddScene needs a
 * live loader for a new name.
 */
#include "frontend/map_manager.h"

#include <algorithm>

#include "core/easy_save_manager.h"
#include "core/settings_keys.h"
#include "frontend/player_bus.h"
#include "platform/vehicle.h"

engine::StaticValue<std::vector<std::string>> MapManager::loadedMap{std::vector<std::string>{}};

std::string MapManager::StartMap() {
    return _Instance ? _Instance->startMap : std::string();
}

void MapManager::AddScene(std::string name, bool isStart) {
    MapManager* live = _Instance;
    if (live) live->start = isStart;
    auto& listed = loadedMap.get();
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) return;
    if (!live) {
        engine::log::Error("no map loader to add '{}'", name);
        return;
    }
    listed.push_back(name);
    // Must run before targetMap is overwritten: with targetMap "BDG", adding "Jakarta" leaves
    // lastMap "BDG" and targetMap "Jakarta".
    live->lastMap = live->targetMap.empty() ? live->startMap : live->targetMap;
    live->targetMap = name;
    live->pending_.push_back(Request{name, isStart});
    live->StartCoroutine("LoadingRoutine");
}

void MapManager::RemoveScene(std::string name) {
    MapManager* live = _Instance;
    // A map left behind goes a few hundred objects a frame, so the drive does not stall.
    if (live) live->world().UnloadSceneAsync(name, engine::ScenePace::Spread);
    auto& listed = loadedMap.get();
    auto it = std::find(listed.begin(), listed.end(), name);
    if (it != listed.end()) listed.erase(it);
}

engine::Routine MapManager::LoadingRoutine() {
    // Each routine takes the oldest request not yet under way.
    Request request = pending_.empty() ? Request{targetMap, start} : pending_.front();
    // Popped before the first co_await, so a second routine started meanwhile cannot take the same
    // request.
    if (!pending_.empty()) pending_.pop_front();
    if (request.isStart) {
        ++loadingStart_;
        if (canv) canv->SetActive(true);
    }
    engine::log::Info("场景名{}", request.name);
    co_await engine::NextFrame{};
    // The start map builds at once behind the loading canvas; a map added on the way a piece per
    // frame, behind the drive.
    asyncOP = world().LoadSceneAsync(request.name, 3,
                                     request.isStart ? engine::ScenePace::AtOnce : engine::ScenePace::Spread);
    // This routine waits on its own copy, because another request may replace asyncOP while this
    // load is still running.
    std::shared_ptr<engine::AsyncOperation> op = asyncOP;
    if (op) {
        while (!op->isDone()) co_await engine::NextFrame{};
        engine::log::Info("OKK");
    } else {
        engine::log::Error("the map '{}' cannot be loaded: there is no scene of that name", request.name);
    }
    // Counted rather than switched: with two start loads under way the count goes 2, 1, 0, and
    // only the last to finish hides the canvas. A failed load also gets here, so it does not leave
    // the canvas up.
    if (request.isStart && --loadingStart_ == 0 && canv) canv->SetActive(false);
}

void MapManager::MoveBusPosition() {
    vehicle::CarController* car = frontend::PlayerVehicle(world());
    if (!car) {
        engine::log::Warn("no player bus to move");
        return;
    }
    car->Teleport(EasySaveManager::LastPosition(), EasySaveManager::LastRotation());
    if (vehicle::VehicleCamera::Instance) vehicle::VehicleCamera::Instance->ResetCamera();
}

void MapManager::Awake() {
    _Instance = this;
}

void MapManager::OnEnable() {
    if (!loadMap) return;
    const std::string fallback(SettingsKeys::START_CITY_DEFAULT);
    startMap = engine::Settings().GetString(SettingsKeys::START_CITY, fallback);
    if (!cities.empty() && std::find(cities.begin(), cities.end(), startMap) == cities.end()) {
        // Any text may stand in the settings file: name it only in part and without control bytes.
        std::string shown = startMap.substr(0, 40);
        // The cast matters where char is signed: bytes from 0x80 up would be negative there, and
        // every non-ASCII letter would turn into '?'.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        engine::log::Warn("the saved start city '{}'{} is not a city; starting in {}", shown,
                          startMap.size() > shown.size() ? "..." : "", fallback);
        startMap = fallback;
        // Written back, so the next enable reads a valid city and does not warn again.
        engine::Settings().SetString(SettingsKeys::START_CITY, startMap);
    }
    AddScene(startMap, true);
}

void MapManager::OnDisable() {
    // Without this, the next enable would find the start map still listed and AddScene would
    // return without loading it.
    loadedMap.get().clear();
}

void MapManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("loadMap", &MapManager::loadMap);
    e.Field("start", &MapManager::start, false);
    e.Field("startMap", &MapManager::startMap, false);
    e.Field("targetMap", &MapManager::targetMap, false);
    e.Field("lastMap", &MapManager::lastMap, false);
    e.Field("derekCount", &MapManager::derekCount);
    e.Op("MoveBusPosition", &MapManager::MoveBusPosition);
    e.Routine("LoadingRoutine", &MapManager::LoadingRoutine);
}
