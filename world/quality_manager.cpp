/*
 * Switches object groups by quality level, read from the save on enabling and then taken from the
 * HUD's event while enabled.
 */
#include "world/quality_manager.h"

#include "core/easy_save_manager.h"
#include "hud/ui_manager.h"

namespace {

// Empty entries in the lists are skipped.
void SetAll(const std::vector<engine::GameObject*>& objects, bool b) {
    for (auto* o : objects)
        if (o) o->SetActive(b);
}

}  // namespace

void QualityManager::OnEnable() {
    // Read afresh at each enable, which catches a level saved while this was disabled and
    // unsubscribed.
    CheckQuality(EasySaveManager::Quality());
    UIManager::OnQualitySet.Add(engine::Handler<int>::Bind<&QualityManager::CheckQuality>(this));
}

void QualityManager::OnDisable() {
    UIManager::OnQualitySet.Remove(engine::Handler<int>::Bind<&QualityManager::CheckQuality>(this));
}

void QualityManager::CheckQuality(int q) {
    if (q == 2) {
        ActivateMedium(true);
        ActivateHigh(true);
    } else if (q == 1) {
        // Medium goes before high, so an object listed in both groups ends up hidden at this
        // level.
        ActivateMedium(true);
        ActivateHigh(false);
    } else {
        ActivateLowOnly(true);
        ActivateMedium(false);
        ActivateHigh(false);
    }
}

void QualityManager::ActivateMedium(bool b) {
    SetAll(mediumObjectContainer, b);
}

void QualityManager::ActivateHigh(bool b) {
    SetAll(highObjectContainer, b);
}

// CheckQuality only ever passes true; hiding this group is left to other callers, such as the
// exposed operation.
void QualityManager::ActivateLowOnly(bool b) {
    SetAll(lowOnly, b);
}

void QualityManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("CheckQuality", &QualityManager::CheckQuality);
    e.Op("ActivateMedium", &QualityManager::ActivateMedium);
    e.Op("ActivateHigh", &QualityManager::ActivateHigh);
    e.Op("ActivateLowOnly", &QualityManager::ActivateLowOnly);
}
