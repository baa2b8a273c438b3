/*
 * Sets the label from the stored language on enabling, then follows the change event until
 * disabled. Changes made while it was disabled are not heard, which is why enabling reads the
 * index afresh.
 */
#include "presentation/localized_text.h"

#include "presentation/localization_manager.h"

void LocalizedText::Awake() {
    labelC = go().GetComponent<engine::Text>();
}

void LocalizedText::OnEnable() {
    SetText(LocalizationManager::Localization());
    LocalizationManager::onLocalizationChanged += engine::Handler<int>::Bind<&LocalizedText::SetText>(this);
}

void LocalizedText::OnDisable() {
    // Must name the same method and object as the subscription, or the handler would stay
    // registered.
    LocalizationManager::onLocalizationChanged -= engine::Handler<int>::Bind<&LocalizedText::SetText>(this);
}

void LocalizedText::SetText(int index) {
    if (!labelC) return;
    // With two texts, 0 and 1 are valid; 2 is logged and changes nothing.
    if (index < 0 || index >= static_cast<int>(localizedText.size())) {
        // Every label is expected to carry all languages; leave the text as it is.
        engine::log::Error("LocalizedText on {}: no text for language {}", go().name, index);
        return;
    }
    labelC->text = localizedText[static_cast<std::size_t>(index)];
}

void LocalizedText::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetText", &LocalizedText::SetText);
}
