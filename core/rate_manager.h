#pragma once
// The rating prompt: keeps the player's answer ("Already", "Never" or "Later") in the settings store.
// The trip result asks it to check whether to prompt; prompting shows nothing.

#include "platform/engine.h"

class RateManager : public engine::Component {
    BISKOTA_COMPONENT(RateManager, engine::Component)
  public:
    static inline engine::StaticRef<RateManager> Instance;

    // The answer that ends all prompting.
    static constexpr const char* kAlready = "Already";

    // Unless the player has already rated, asks the live rate manager to prompt.
    static void Check();

    void Awake() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);

  private:
    void Prompt();
    void CheckOp() { Check(); }
};
