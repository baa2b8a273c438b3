#pragma once
// The free money gift: redeemable once every three hours from a button that counts down to the next
// one. The time of the last redemption is kept in the save store under "FreeGift" as local date and
// time text, so the wait runs across restarts from that saved time and the device's local clock.
//
// A saved time that cannot be read, or one later than now (the clock was set back, or the value was
// damaged), counts the three hours from now: the saved value is rewritten with the present time and a
// line goes to the log. So a bad value never holds the gift back longer than one full wait, and never
// hands out a gift that may already have been taken.

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/engine.h"
#include "platform/local_time.h"

class FreeGift : public engine::Component {
    BISKOTA_COMPONENT(FreeGift, engine::Component)
  public:
    static inline engine::StaticRef<FreeGift> Instance;

    static constexpr std::string_view key = "FreeGift";
    std::optional<local_time::DateTime> lastGift;
    std::chrono::seconds giftTimer = std::chrono::hours(3);
    int giftAmount = 0;                 // scene data
    engine::Button* giftBtn = nullptr;  // clickable only while a gift is ready
    engine::Text* countDown = nullptr;  // the time left, "02:59:58"

    // Whole seconds until the next gift, from the saved redemption time (a bad one repaired as
    // above); 0 or less once a gift is ready. With nothing saved, minus the full gift time.
    static long long TimeLeft();
    // The saved redemption time; nothing when none is saved. A bad value is repaired as above.
    static std::optional<local_time::DateTime> SavedGiftTime();

    // Ready (clickable) or waiting.
    virtual void ToggleFreeGift(bool b);
    // Takes the gift when one is ready; otherwise (a call from outside the button) a log line only.
    virtual void RedeemGift();
    bool ready() const { return giftBtn ? giftBtn->interactable : ready_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  protected:
    // True when a gift is ready; otherwise logs that nothing is given.
    bool Redeemable() const;
    // The repeating update of the countdown (every second, the first one at once).
    void UpdateTimer();
    void StartTimer();

  private:
    bool ready_ = false;
    bool loaded_ = false;  // lastGift has been read from the store
};
