#pragma once
// Number, time and date texts shown to the player. Digits are grouped in thousands with ',' and
// decimals follow '.', as in English, whatever the process locale. Rounding is half away from zero
// on the exact value of the number (2.5 shows as 3, 0.125 with two decimals as 0.13). A value that
// rounds to zero shows without a minus sign. NaN shows as "NaN", infinities as "Infinity" and
// "-Infinity".

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_time.h"

namespace format {

// Grouped thousands with `decimals` decimals: Grouped(1234.5, 2) is "1,234.50".
std::string Grouped(double v, int decimals);
std::string GroupedInteger(long long v);
// No grouping: Fixed(59.999, 2) is "60.00".
std::string Fixed(double v, int decimals);
// At least `width` digits, zero-padded, minus sign in front: Digits(-8, 2) is "-08".
std::string Digits(long long v, int width);

// "N0": 10000 is "10,000".
template <std::integral T>
std::string N0(T v) {
    return GroupedInteger(static_cast<long long>(v));
}
inline std::string N0(double v) {
    return Grouped(v, 0);
}
// "N2": 1234.5 is "1,234.50".
inline std::string N2(double v) {
    return Grouped(v, 2);
}
// "F2": 1234.5 is "1234.50".
inline std::string F2(double v) {
    return Fixed(v, 2);
}
// "D2" and "{0:00}": 8 is "08", 123 is "123".
inline std::string D2(long long v) {
    return Digits(v, 2);
}

// "{0:00}:{1:00}:{2:00}": 2, 59, 58 is "02:59:58".
std::string HoursMinutesSeconds(long long hours, long long minutes, long long seconds);
// A time span as hh:mm:ss, with the day count and a point in front from one day on ("1.02:03:04"),
// and a minus sign in front when negative.
std::string Span(long long totalSeconds);

// The stored text of a local date and time: "YYYY-MM-DD hh:mm:ss" (24-hour, always these digits and
// separators, no zone), for years 1 to 9999. ParseDateTime reads back exactly what FormatDateTime
// wrote and refuses anything else.
std::string FormatDateTime(local_time::DateTime t);
std::optional<local_time::DateTime> ParseDateTime(std::string_view text);

}  // namespace format
