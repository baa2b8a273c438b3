#pragma once
// The lobby's free gift: the gift button with its animated icon and video badge while a gift is
// ready, the countdown while waiting, and a "+amount" flash when a gift is taken. The money goes to
// the wallet first; a video advertisement follows and changes nothing.

#include "core/free_gift.h"

class BusSimFreeGift : public FreeGift {
    BISKOTA_COMPONENT(BusSimFreeGift, FreeGift)
  public:
    engine::GameObject* timerGO = nullptr;       // the countdown display, shown while waiting
    engine::GameObject* freeGiftIcon = nullptr;  // the gift icon, animated while a gift is ready
    engine::Animator* anim = nullptr;            // animates the icon
    engine::Text* value = nullptr;               // the "+amount" flash

    static constexpr const char* kIconState = "Shake";
    static constexpr float kValueShownSeconds = 0.667f;

    void ToggleFreeGift(bool b) override;
    void RedeemGift() override;

    static void Expose(engine::Exposer& e);

  private:
    void HideValue();
};
