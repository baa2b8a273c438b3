// The window loop's pacing: the rate it picks and the sleeps it asks for.
#include "app/game/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using game::FramePacer;
using std::chrono::milliseconds;

TEST(FramePacer, RateComesFromTheFlagThenTheDisplayThenSixty) {
    EXPECT_EQ(FramePacer::ChooseRate(30, 144), 30);
    EXPECT_EQ(FramePacer::ChooseRate(0, 144), 144);
    EXPECT_EQ(FramePacer::ChooseRate(0, 0), 60);
}

TEST(FramePacer, SleepsOutThePeriodAndNeverHurriesAfterAStall) {
    FramePacer p(50);  // 20 ms a frame
    const auto t0 = FramePacer::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_EQ(p.Due(t0), FramePacer::Clock::duration::zero()) << "the first frame starts at once";
    // A frame that took 5 ms waits 15 ms; the next deadline stays on the 20 ms grid.
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(p.Due(t0 + milliseconds(5))).count(), 15);
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(p.Due(t0 + milliseconds(30))).count(), 10);
    // A stall of a second starts a new schedule: no burst of frames to catch up.
    const auto late = t0 + std::chrono::seconds(2);
    EXPECT_EQ(p.Due(late), FramePacer::Clock::duration::zero());
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(p.Due(late + milliseconds(1))).count(), 19);
}

}  // namespace
