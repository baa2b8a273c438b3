/*
 * Keeps the player's answer to the rating prompt in the settings store and decides whether to ask
 * again. Check reads the stored answer and passes on to the live manager, while the three button
 * handlers all write through Store.
 */
#include "core/rate_manager.h"

#include "core/settings_keys.h"

std::string RateManager::Answer() {
    return engine::Settings().GetString(SettingsKeys::RATE, SettingsKeys::RATE_DEFAULT);
}

void RateManager::Check() {
    // Only "Already" stops here; "Never", "Later" and the empty default all go on to Prompt.
    if (Answer() == kAlready) return;
    if (!Instance) {
        engine::log::Info("rate: no rate manager in this scene");
        return;
    }
    Instance->Prompt();
}

void RateManager::Prompt() {
    // The popup is not opened in this edition; the answers and buttons are in place for it.
    engine::log::Info("rate: prompt asked (answer so far \"{}\")", Answer());
}

void RateManager::Store(std::string_view answer) {
    // The answer is stored even when no popup is assigned.
    engine::Settings().SetString(SettingsKeys::RATE, answer);
    if (ratePopup) ratePopup->SetActive(false);
}

void RateManager::Agree() {
    Store(kAlready);
}

void RateManager::Never() {
    Store(kNever);
}

void RateManager::Later() {
    Store(kLater);
    rateCounter = rateLimit;
}

void RateManager::Awake() {
    Instance = this;
}

void RateManager::OnDestroy() {
    // Clears the reference only if a newer manager has not replaced this one.
    if (Instance == this) Instance = nullptr;
}

void RateManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("rateCounter", &RateManager::rateCounter);
    e.Property<RateManager, std::string>("answer", [](const RateManager&) { return Answer(); });
    e.Op("Agree", &RateManager::Agree);
    e.Op("Never", &RateManager::Never);
    e.Op("Later", &RateManager::Later);
}
