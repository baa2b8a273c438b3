#pragma once
// Swaps a label's text to the current language, and again whenever the language changes.

#include <string>
#include <vector>

#include "platform/engine.h"

class LocalizedText : public engine::Component {
    BISKOTA_COMPONENT(LocalizedText, engine::Component)
  public:
    // The label on the same object, found at creation.
    engine::Text* labelC = nullptr;
    // The label's text per language index: [0] English, [1] Indonesian.
    std::vector<std::string> localizedText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetText(int index);

    static void Expose(engine::Exposer& e);
};
