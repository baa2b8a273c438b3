/*
 * Turns a rate into a frame period and keeps next_ as the moment the next frame is due; Wait
 * sleeps for what Due returns.
 */
#include "app/game/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace game {

int FramePacer::ChooseRate(int capFlag, int displayRate) {
    if (capFlag > 0) return capFlag;
    if (displayRate > 0) return displayRate;
    return kFallbackRate;
}

void FramePacer::SetRate(int rate) {
    rate_ = std::clamp(rate, 1, 1000);
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate_));
}

FramePacer::Clock::duration FramePacer::Due(Clock::time_point now) {
    if (next_ == Clock::time_point{} || now >= next_ + period_) {
        // First frame, or more than a frame late: begin a new schedule from now.
        next_ = now + period_;
        return Clock::duration::zero();
    }
    const auto wait = next_ > now ? next_ - now : Clock::duration::zero();
    // Counts from the due time, not from now: with a 10 ms period, a frame due at 100 that comes
    // at 104 leaves the next at 110.
    next_ += period_;
    return wait;
}

void FramePacer::Wait() {
    const auto wait = Due(Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace game
