#pragma once
// The rating prompt: a popup with three answers, kept in the settings store under "Rate" as
// "Already", "Never" or "Later" (absent until the first answer). The trip result calls Check when it
// opens; asking the player is left to a later edition, so nothing opens the popup yet.

#include <string_view>

#include "platform/engine.h"

class RateManager : public engine::Component {
    BISKOTA_COMPONENT(RateManager, engine::Component)
  public:
    static inline engine::StaticRef<RateManager> Instance;

    static constexpr std::string_view kAlready = "Already";
    static constexpr std::string_view kNever = "Never";
    static constexpr std::string_view kLater = "Later";
    static constexpr int rateLimit = 5;

    engine::GameObject* ratePopup = nullptr;  // the popup with the three buttons (scene data)
    int rateCounter = 0;                      // set to rateLimit by Later

    // Called by the trip result: unless the player has rated already, the live manager is asked to
    // prompt (which shows nothing in this edition).
    static void Check();
    // The stored answer; empty before the first.
    static std::string Answer();

    void Agree();
    void Never();
    void Later();

    void Awake() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  private:
    void Prompt();
    void Store(std::string_view answer);
};
