#include "frontend/spawn_point.h"

#include "core/easy_save_manager.h"
#include "frontend/map_manager.h"
#include "frontend/player_bus.h"
#include "platform/save.h"

void SpawnPoint::OnEnable() {
    const bool saved = save::Store().Exists(EasySaveManager::LAST_POS);
    engine::log::Info("{}最后位置", saved ? "True" : "False");
    // A map added on the way (a neighbouring town) leaves the bus where it is driving; only the
    // start map places it.
    if (MapManager::_Instance && !MapManager::_Instance->start) return;
    // A saved position belongs to the city its checkpoint stands in; another city starts afresh.
    const std::string savedIn = saved ? EasySaveManager::LastMap() : std::string();
    if (saved && savedIn != location)
        engine::log::Info("the saved position is in {}, not {}: the bus starts at {}'s spawn point",
                          savedIn.empty() ? "no known city" : savedIn, location, location);
    if (saved && savedIn == location) {
        engine::log::Info("存在");
        frontend::SpawnBus(world(), EasySaveManager::LastPosition(), EasySaveManager::LastRotation());
        return;
    }
    engine::log::Info("不存在");
    EasySaveManager::Start_Location(location);
    frontend::SpawnBus(world(), go().position(), go().rotation());
}

void SpawnPoint::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("location", &SpawnPoint::location);
    e.Field("size", &SpawnPoint::size);
}
