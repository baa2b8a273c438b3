#pragma once
// The interface language: its index in the settings store and the event announcing a change.

#include "platform/engine.h"

// Language index: 0 English, 1 Indonesian. Text composed at run time uses Indonesian when the index
// is 1 and English otherwise.
class LocalizationManager : public engine::Component {
    BISKOTA_COMPONENT(LocalizationManager, engine::Component)
  public:
    static constexpr const char* kLocalizationKey = "Localization";
    static constexpr int kEnglish = 0;
    static constexpr int kIndonesian = 1;
    static constexpr int kLanguageCount = 2;

    using ChangeLocalizationEventListener = engine::Handler<int>;
    // Each subscriber receives the new index.
    static inline engine::StaticEvent<int> onLocalizationChanged{"LocalizationManager.onLocalizationChanged"};

    // The stored index (0 when nothing is stored).
    static int Localization();
    static void Localization(int index);

    // Stores the index, plays "Button_OK" and announces the change.
    static void SetLocalization(int index);
    // Bound to the language toggles: only a toggle switched on chooses its language.
    static void SetEnglish(bool b);
    static void SetBahasa(bool b);
    static void ToggleLocalization();

    // Picks the text of the current language: Indonesian when the index is 1, English otherwise.
    static const char* Pick(const char* english, const char* indonesian);

    static void Expose(engine::Exposer& e);

  private:
    void OpSetLocalization(int index) { SetLocalization(index); }
    void OpSetEnglish(bool b) { SetEnglish(b); }
    void OpSetBahasa(bool b) { SetBahasa(b); }
    void OpToggleLocalization() { ToggleLocalization(); }
};
