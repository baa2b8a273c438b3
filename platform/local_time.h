#pragma once
// The device's local date and time, to the second, as a count of seconds on the local wall clock
// (no time zone attached: the difference of two values is the wall-clock difference).

#include <chrono>
#include <optional>

namespace local_time {

using DateTime = std::chrono::local_seconds;

// Now on the local wall clock, or the fixed time set with SetFixedNow.
DateTime Now();
// Pins Now() to a given time (tests, scripted runs); nullopt goes back to the clock. Reset with the
// other static state.
void SetFixedNow(std::optional<DateTime> t);

// A date and time from its parts (month and day from 1).
DateTime Make(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

}  // namespace local_time
