// Texts of numbers, time spans and dates shown to the player.

#include "platform/format.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/local_time.h"
#include "testkit/testkit.h"

namespace {

// One row of the table: the text the formatter gave and the text wanted. Both are made when the
// array is built, before the first comparison.
struct Case {
    std::string actual;
    std::string expected;
};

TEST(Format, NumbersTimesAndSpans) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Ties go away from zero, but on the value the double really holds: 0.125 is exact and gives
    // 0.13, while 1.005 is stored slightly below the tie and gives 1.00. A negative that rounds to
    // zero loses its sign, so -0.4 gives "0". The smallest int and long long are here because
    // their magnitude doesn't fit their own type, so plain negation would overflow. For spans, 75
    // * 60 + 90 is 4590 seconds, or 01:16:30, and a day or more puts the day count and a dot in
    // front.
    const Case cases[] = {
        // "N0" of whole numbers
        {format::N0(0), "0"},
        {format::N0(999), "999"},
        {format::N0(1000), "1,000"},
        {format::N0(10000), "10,000"},
        {format::N0(1000000), "1,000,000"},
        {format::N0(-1234567), "-1,234,567"},
        {format::N0(-999), "-999"},
        {format::N0(std::numeric_limits<int>::min()), "-2,147,483,648"},
        {format::N0(std::numeric_limits<long long>::min()), "-9,223,372,036,854,775,808"},
        // "N0" of fractions: rounded half away from zero
        {format::N0(2.5), "3"},
        {format::N0(-2.5), "-3"},
        {format::N0(999.5), "1,000"},
        {format::N0(1234.4999f), "1,234"},
        {format::N0(-0.4), "0"},
        {format::N0(1e15), "1,000,000,000,000,000"},
        // "N2"
        {format::N2(1234.5), "1,234.50"},
        {format::N2(0), "0.00"},
        {format::N2(0.125), "0.13"},  // an exact tie
        {format::N2(1.005), "1.00"},  // just below the tie in binary
        {format::N2(-1234567.891), "-1,234,567.89"},
        {format::N2(999999.999), "1,000,000.00"},
        {format::N2(999999.995), "999,999.99"},  // just below the tie in binary
        {format::N2(-0.001), "0.00"},
        {format::N2(12.3456f), "12.35"},
        {format::N2(nan), "NaN"},
        {format::N2(-inf), "-Infinity"},
        // "F2"
        {format::F2(59.999), "60.00"},
        {format::F2(1234.5), "1234.50"},
        {format::F2(-3.14159), "-3.14"},
        {format::F2(0.005), "0.01"},
        {format::F2(inf), "Infinity"},
        // more decimals, and numbers past 2^63, round the same way
        {format::Fixed(1.03125, 4), "1.0313"},  // an exact tie
        {format::Fixed(-1.03125, 4), "-1.0313"},
        {format::Grouped(1e20, 0), "100,000,000,000,000,000,000"},
        {format::Grouped(9.5e18, 1), "9,500,000,000,000,000,000.0"},
        // "D2" and "{0:00}"
        {format::D2(8), "08"},
        {format::D2(0), "00"},
        {format::D2(10), "10"},
        {format::D2(123), "123"},
        {format::D2(-8), "-08"},
        {format::HoursMinutesSeconds(2, 59, 58), "02:59:58"},
        {format::HoursMinutesSeconds(0, 0, 0), "00:00:00"},
        // time spans
        {format::Span(0), "00:00:00"},
        {format::Span(2 * 60), "00:02:00"},
        {format::Span(75 * 60 + 90), "01:16:30"},
        {format::Span(86399), "23:59:59"},
        {format::Span(86400 + 2 * 3600 + 3 * 60 + 4), "1.02:03:04"},
        {format::Span(-5), "-00:00:05"},
    };
    // EXPECT_EQ does not stop the loop, so one run reports all the rows that differ.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, DateTimeTextRoundTripsToTheSecond) {
    using local_time::Make;
    // The values sit on edges: a leap day, the last second of a day, the turn of a year, and the
    // first and last years that four digits can hold from year 1.
    const local_time::DateTime times[] = {
        Make(2026, 12, 23, 10, 15, 0), Make(2024, 2, 29, 23, 59, 59),  Make(2027, 1, 1, 0, 0, 0),
        Make(1, 1, 1, 0, 0, 0),        Make(9999, 12, 31, 23, 59, 59), Make(1970, 1, 1, 12, 0, 1),
    };
    for (auto t : times) {
        const std::string text = format::FormatDateTime(t);
        // The parser returns an optional, and an empty one is unequal to any time, so a refused
        // text fails here too.
        EXPECT_EQ(format::ParseDateTime(text), t) << text;
    }
    EXPECT_EQ(format::FormatDateTime(Make(2026, 12, 23, 10, 15, 0)), "2026-12-23 10:15:00");
    // All parts but the year have one digit here, which shows the padding to two.
    EXPECT_EQ(format::FormatDateTime(Make(2026, 3, 4, 5, 6, 7)), "2026-03-04 05:06:07");
}

TEST(Format, DateTimeParsingRefusesAnythingElse) {
    // The texts fall into three groups. Some have the wrong shape: parts missing, a T separator,
    // or a space before or after, so the whole text must match. Some have parts out of range: 2026
    // is no leap year, April has 30 days, and hour 24, second 60 and year 0 are refused. The last
    // two catch a lenient number reader, which would stop at the letter in "1a" or take the sign
    // in "+026".
    const char* bad[] = {
        "",
        "2026-12-23",
        "2026-12-23 10:15",
        "2026-12-23T10:15:00",
        "2026-12-23 10:15:00 ",
        " 2026-12-23 10:15:00",
        "12/23/2026 10:15:00 AM",
        "2026-13-01 00:00:00",
        "2026-02-29 00:00:00",
        "2026-04-31 00:00:00",
        "2026-12-00 00:00:00",
        "0000-01-01 00:00:00",
        "2026-12-23 24:00:00",
        "2026-12-23 10:60:00",
        "2026-12-23 10:15:60",
        "2026-12-23 1a:15:00",
        "+026-12-23 10:15:00",
    };
    for (const char* text : bad) EXPECT_FALSE(format::ParseDateTime(text).has_value()) << text;
}

TEST(LocalTime, AFixedNowIsUsedUntilReset) {
    testkit::ResetAll();
    const auto t = local_time::Make(2001, 2, 3, 4, 5, 6);
    local_time::SetFixedNow(t);
    EXPECT_EQ(local_time::Now(), t);
    // Read a second time to show that the fixed time stands still.
    EXPECT_EQ(local_time::Now(), t);
    // Clears the fixed time through the general reset, so the clock needs no reset call of its
    // own.
    engine::ResetStatics();
    EXPECT_GT(local_time::Now(), t);  // the wall clock again
    // Three hours on the wall clock, whatever the date.
    EXPECT_EQ(local_time::Make(2026, 12, 31, 23, 0, 0) + std::chrono::hours(3),
              local_time::Make(2027, 1, 1, 2, 0, 0));
}

}  // namespace
