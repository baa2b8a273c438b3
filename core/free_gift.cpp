/*
 * Counts down from the last redemption and unlocks the gift button when the wait is over. OnEnable
 * locks the button and starts UpdateTimer, which repeats every second and works from lastGift in
 * memory, going back to the store only when nothing is loaded yet or the clock has moved back.
 * Redeeming saves the new time, locks the button and restarts the countdown.
 */
#include "core/free_gift.h"

#include "core/settings_keys.h"
#include "platform/format.h"
#include "platform/save.h"

namespace {

// With a timer of 10800 s and a redemption 3600 s ago, 7200 remain. The result is negative after
// the wait, and larger than the timer when the redemption lies in the future.
long long RemainingSeconds(std::chrono::seconds timer, local_time::DateTime last) {
    return (timer - (local_time::Now() - last)).count();
}

}  // namespace

std::optional<local_time::DateTime> FreeGift::SavedGiftTime() {
    save::SaveStore& store = save::Store();
    if (!store.Exists(key)) return std::nullopt;
    const local_time::DateTime now = local_time::Now();
    const std::optional<std::string> text = store.LoadString(key);
    const std::optional<local_time::DateTime> saved = text ? format::ParseDateTime(*text) : std::nullopt;
    if (saved && *saved <= now) return saved;
    if (!saved)
        engine::log::Warn(
            "free gift: the saved time \"{}\" cannot be read; the next gift comes three hours from now",
            text ? *text : std::string("(not a text)"));
    else
        engine::log::Warn(
            "free gift: the saved time {} is later than now ({}); the next gift comes three hours "
            "from now",
            *text, format::FormatDateTime(now));
    // Saving the present time makes the repair stick: the next read finds a valid time, so the
    // wait runs down instead of starting again at each call.
    store.Save(key, format::FormatDateTime(now));
    return now;
}

long long FreeGift::TimeLeft() {
    // The call is static and must also work with no gift component alive, hence the fallback to
    // giftTimer's default.
    const std::chrono::seconds timer = Instance ? Instance->giftTimer : std::chrono::hours(3);
    const std::optional<local_time::DateTime> last = SavedGiftTime();
    if (!last) return -timer.count();
    return RemainingSeconds(timer, *last);
}

void FreeGift::ToggleFreeGift(bool b) {
    ready_ = b;
    // The flag is kept beside the button's state because ready() falls back to it when no button
    // is set.
    if (giftBtn) giftBtn->interactable = b;
}

bool FreeGift::Redeemable() const {
    if (ready()) return true;
    engine::log::Info("free gift: not ready yet, nothing given");
    return false;
}

void FreeGift::RedeemGift() {
    if (!Redeemable()) return;
    lastGift = local_time::Now();
    loaded_ = true;
    save::Store().Save(key, format::FormatDateTime(*lastGift));
    ToggleFreeGift(false);
    StartTimer();
}

void FreeGift::StartTimer() {
    // Both OnEnable and RedeemGift come through here, so cancelling first keeps a single repeating
    // call.
    CancelInvoke("UpdateTimer");
    InvokeRepeating("UpdateTimer", 0, 1);
}

void FreeGift::UpdateTimer() {
    // The tick loads the time itself, so it does not depend on Start having run.
    if (!loaded_) {
        lastGift = SavedGiftTime();
        loaded_ = true;
    }
    long long remaining = lastGift ? RemainingSeconds(giftTimer, *lastGift) : -1;
    if (remaining > giftTimer.count()) {
        // The clock went back past the redemption while the countdown ran.
        lastGift = SavedGiftTime();
        // SavedGiftTime never returns a time later than the present it compared with, so the wait
        // is back to one full timer at most.
        remaining = lastGift ? RemainingSeconds(giftTimer, *lastGift) : -1;
    }
    if (remaining <= 0) {
        ToggleFreeGift(true);
        CancelInvoke("UpdateTimer");
        return;
    }
    // The components of the span, each within its range (days are not shown).
    if (countDown)
        countDown->text =
            format::HoursMinutesSeconds(remaining / 3600 % 24, remaining / 60 % 60, remaining % 60);
}

void FreeGift::Awake() {
    Instance = this;
}

void FreeGift::OnEnable() {
    ToggleFreeGift(false);
    StartTimer();
}

void FreeGift::Start() {
    lastGift = SavedGiftTime();
    loaded_ = true;
    if (!lastGift) ToggleFreeGift(true);
}

void FreeGift::OnDisable() {
    CancelInvoke("UpdateTimer");
}

void FreeGift::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FreeGift::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("giftAmount", &FreeGift::giftAmount);
    e.Property<FreeGift, bool>("ready", [](const FreeGift& g) { return g.ready(); });
    e.Property<FreeGift, int>("TimeLeft", [](const FreeGift&) { return static_cast<int>(TimeLeft()); });
    e.Property<FreeGift, std::string>("countDown",
                                      [](const FreeGift& g) { return g.countDown ? g.countDown->text : ""; });
    e.Op("ToggleFreeGift", &FreeGift::ToggleFreeGift);
    e.Op("RedeemGift", &FreeGift::RedeemGift);
    e.Op("UpdateTimer", &FreeGift::UpdateTimer);
}
