#include "traffic/ai_manager.h"

#include "traffic/object_pool.h"

const engine::Prefab* AIManager::Passenger() {
    if (!Instance || Instance->passengers.empty()) return nullptr;
    const int n = static_cast<int>(Instance->passengers.size());
    const engine::Prefab* tpl =
        Instance->passengers[static_cast<std::size_t>(Instance->world().random().Range(0, n))];
    // Passengers are pooled: a figure back from its ride is handed out again, never rebuilt.
    if (tpl) ObjectPool::CreatePool(Instance->world(), *tpl);
    return tpl;
}

void AIManager::Awake() {
    Instance = this;
}

void AIManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void AIManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
}
