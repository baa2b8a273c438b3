#include "core/rate_manager.h"

#include "core/settings_keys.h"

void RateManager::Check() {
    if (engine::Settings().GetString(SettingsKeys::RATE, SettingsKeys::RATE_DEFAULT) == kAlready) return;
    if (RateManager* live = Instance) live->Prompt();
}

void RateManager::Prompt() {
    // The popup is never opened: the player is asked nothing.
}

void RateManager::Awake() {
    Instance = this;
}

void RateManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void RateManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Check", &RateManager::CheckOp);
}
