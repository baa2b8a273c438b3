#include "traffic/ai_manager.h"

const engine::Prefab* AIManager::Passenger() {
    if (!Instance || Instance->passengers.empty()) return nullptr;
    const int n = static_cast<int>(Instance->passengers.size());
    return Instance->passengers[static_cast<std::size_t>(Instance->world().random().Range(0, n))];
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
