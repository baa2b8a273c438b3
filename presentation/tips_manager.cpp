/*
 * Draws an index, remembers it and shows that entry in the current language. A language change
 * shows the same index from the other list, so both lists must hold the same tips in the same
 * order.
 */
#include "presentation/tips_manager.h"

#include "presentation/localization_manager.h"

void TipsManager::Start() {
    Invoke("RandomTips", 0.5f);
}

void TipsManager::OnEnable() {
    LocalizationManager::onLocalizationChanged += engine::Handler<int>::Bind<&TipsManager::ShowTips>(this);
}

void TipsManager::OnDisable() {
    LocalizationManager::onLocalizationChanged -= engine::Handler<int>::Bind<&TipsManager::ShowTips>(this);
}

void TipsManager::RandomTips() {
    if (tipsIndo.empty() || tipsEng.empty()) {
        engine::log::Error("TipsManager on {}: no tips", go().name);
        return;
    }
    int draw = world().random().Range(0, static_cast<int>(tipsIndo.size()));
    // A repeated draw moves on to the next tip and wraps at the end: of five tips, 4 becomes 0.
    // With a single tip the result is 0 again.
    if (draw == currentId) draw = (draw + 1) % static_cast<int>(tipsEng.size());
    currentId = draw;
    ShowTips(LocalizationManager::Localization());
}

void TipsManager::ShowTips(int index) {
    // An index other than the Indonesian one falls back to the English list.
    const auto& tips = index == LocalizationManager::kIndonesian ? tipsIndo : tipsEng;
    // A language change before the first tip (or with a shorter list) has nothing to re-show.
    if (currentId < 0 || currentId >= static_cast<int>(tips.size())) return;
    if (tipsLabel) tipsLabel->text = "提示: " + tips[static_cast<std::size_t>(currentId)];
    if (tipsGO) tipsGO->SetActive(true);
}

void TipsManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("RandomTips", &TipsManager::RandomTips);
    e.Op("ShowTips", &TipsManager::ShowTips);
    e.Field("currentId", &TipsManager::currentId);
}
