#pragma once
// Keeps the window's frame loop at a steady rate: the swap waits for the display when vsync works,
// and this pacer sleeps out the rest of a frame's period in every case, so the loop never spins
// (SDL's offscreen driver and some X servers return from a swap at once). Menus and the pause screen
// are drawn at a lower rate.

#include <chrono>

namespace game {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // The rate used when neither the flag nor the display gives one.
    static constexpr int kFallbackRate = 60;
    // Menus and the pause screen move little: no need to draw them faster.
    static constexpr int kIdleRate = 30;

    // `capFlag` > 0 wins; else the display's refresh rate when known (> 0); else the fallback.
    static int ChooseRate(int capFlag, int displayRate);

    explicit FramePacer(int rate) { SetRate(rate); }
    void SetRate(int rate);
    int rate() const { return rate_; }

    // Sleeps until the next frame is due. A late frame starts the schedule anew rather than
    // hurrying to catch up.
    void Wait();
    // The same, from a given moment; returns how long to sleep (for tests and the loop above).
    Clock::duration Due(Clock::time_point now);

  private:
    int rate_ = kFallbackRate;
    Clock::duration period_{};
    Clock::time_point next_{};
};

}  // namespace game
