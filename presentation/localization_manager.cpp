/*
 * Keeps the language index in the settings store and not in a member, so the static functions work
 * without a component and each read sees the latest value. The Localization setter only stores the
 * index; SetLocalization, which the toggles also use, adds the sound and the event.
 */
#include "presentation/localization_manager.h"

#include "platform/audio.h"

int LocalizationManager::Localization() {
    return engine::Settings().GetInt(kLocalizationKey, kEnglish);
}

void LocalizationManager::Localization(int index) {
    engine::Settings().SetInt(kLocalizationKey, index);
}

void LocalizationManager::SetLocalization(int index) {
    Localization(index);
    audio::Play("Button_OK");
    // Raised after storing, so a handler that reads Localization() already gets the new index.
    onLocalizationChanged.Raise(index);
}

void LocalizationManager::SetEnglish(bool b) {
    if (b) SetLocalization(kEnglish);
}

void LocalizationManager::SetBahasa(bool b) {
    if (b) SetLocalization(kIndonesian);
}

void LocalizationManager::ToggleLocalization() {
    // With two languages 0 becomes 1, and 1 becomes 2 % 2 = 0.
    SetLocalization((Localization() + 1) % kLanguageCount);
}

const char* LocalizationManager::Pick(const char* english, const char* indonesian) {
    return Localization() == kIndonesian ? indonesian : english;
}

void LocalizationManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetLocalization", &LocalizationManager::OpSetLocalization);
    e.Op("SetEnglish", &LocalizationManager::OpSetEnglish);
    e.Op("SetBahasa", &LocalizationManager::OpSetBahasa);
    e.Op("ToggleLocalization", &LocalizationManager::OpToggleLocalization);
    // Writing this property stores the index without raising the event, so labels already shown
    // keep their text.
    e.Property<LocalizationManager, int>(
        "Localization", [](const LocalizationManager&) { return Localization(); },
        [](LocalizationManager&, int index) { Localization(index); });
}
