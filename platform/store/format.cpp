/*
 * Turns numbers, time spans and date-times into text, and reads date-times back. Decimal numbers
 * first become a plain string of rounded digits, by integer arithmetic where that is exact and
 * from the full expansion otherwise; Decimal then adds sign, commas and point. Whole numbers are
 * split into a sign and an unsigned magnitude before they are printed.
 */
#include "platform/format.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace format {

namespace {

// Adds one unit in the last place of a digit string.
void Increment(std::string& digits) {
    // The carry runs left through the nines: 1299 becomes 1300, while 999 runs out of digits and
    // becomes 1000.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The digits of `a` (not negative) rounded half away from zero to `decimals` decimals, without the
// point: the last `decimals` are the fraction. Works on the exact decimal expansion of the double (a
// binary fraction has finitely many digits), so the first dropped digit decides.
std::string ExactRoundedDigits(double a, int decimals) {
    // One decimal more than asked for is printed, so the digit that decides the rounding exists
    // even for a whole number.
    int precision = decimals + 1;
    if (a != 0) {
        int exponent = 0;
        double mantissa = std::frexp(a, &exponent);
        auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
        // Each binary fraction digit needs one decimal. For 0.125 the exponent is -2 and the
        // 53-bit mantissa ends in 52 zeros, so 53 + 2 - 52 gives 3 decimals. Large whole numbers
        // give zero or less, and the maximum below takes care of them.
        int fractionBits = 53 - exponent - std::countr_zero(bits);
        precision = std::max(precision, fractionBits);
    }
    std::string text = fmt::format("{:.{}f}", a, precision);
    auto point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    // For 0.125 at two decimals the digits are 012 and the next one is 5, so the result is 013,
    // read as 0.13.
    if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') Increment(digits);
    return digits;
}

// The same for the common case, in integer arithmetic: with a 64-bit significand, a double times
// 10^decimals (decimals <= 3) is exact, and so is its fraction part.
bool FastRoundedDigits(double a, int decimals, std::string& digits) {
    static constexpr long double kScale[] = {1, 10, 100, 1000};
    if (decimals > 3 || std::numeric_limits<long double>::digits < 64) return false;
    const long double scaled = static_cast<long double>(a) * kScale[decimals];
    // Below this bound the whole part fits 64 bits, with room for the rounding increment.
    if (scaled >= 9.0e18L) return false;
    const long double whole = std::floor(scaled);
    auto n = static_cast<unsigned long long>(whole);
    if (scaled - whole >= 0.5L) ++n;
    // Padding to one digit more than the decimals keeps a digit before the point: 0.05 at two
    // decimals gives 005.
    digits = fmt::format("{:0{}}", n, decimals + 1);
    return true;
}

void AppendGrouped(std::string& out, std::string_view digits) {
    // The first group takes what is left over: 1234567 has seven digits, so one leads and the
    // result is 1,234,567. With six digits the lead is 3, which avoids a leading comma.
    std::size_t lead = digits.size() % 3;
    if (lead == 0) lead = 3;
    out.append(digits.substr(0, lead));
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits.substr(i, 3));
    }
}

std::string Decimal(double v, int decimals, bool grouped) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    decimals = std::max(decimals, 0);
    std::string digits;
    if (!FastRoundedDigits(std::fabs(v), decimals, digits))
        digits = ExactRoundedDigits(std::fabs(v), decimals);
    const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);

    std::string out;
    // The sign is dropped when rounding leaves nothing but zeros, so -0.001 at two decimals reads
    // 0.00.
    if (v < 0 && digits.find_first_not_of('0') != std::string::npos) out.push_back('-');
    std::string_view whole = std::string_view(digits).substr(0, integerDigits);
    if (grouped) {
        AppendGrouped(out, whole);
    } else {
        out.append(whole);
    }
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits, integerDigits);
    }
    return out;
}

// Magnitude of v, also for the most negative value.
unsigned long long Magnitude(long long v) {
    // Unsigned subtraction wraps by definition, whereas negating the lowest signed value would
    // overflow.
    return v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

}  // namespace

std::string Grouped(double v, int decimals) {
    return Decimal(v, decimals, true);
}

std::string Fixed(double v, int decimals) {
    return Decimal(v, decimals, false);
}

std::string GroupedInteger(long long v) {
    std::string out;
    if (v < 0) out.push_back('-');
    AppendGrouped(out, fmt::format("{}", Magnitude(v)));
    return out;
}

std::string Digits(long long v, int width) {
    // The width counts digits without the sign, so -5 at width 2 gives -05.
    return fmt::format("{}{:0{}}", v < 0 ? "-" : "", Magnitude(v), std::max(width, 1));
}

std::string HoursMinutesSeconds(long long hours, long long minutes, long long seconds) {
    return D2(hours) + ":" + D2(minutes) + ":" + D2(seconds);
}

std::string Span(long long totalSeconds) {
    // For 93784 seconds, one day leaves 7384, which gives 1.02:03:04. The day part is left out
    // when it is zero.
    unsigned long long rest = Magnitude(totalSeconds);
    const unsigned long long days = rest / 86400;
    rest %= 86400;
    std::string out = totalSeconds < 0 ? "-" : "";
    if (days > 0) out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest / 60 % 60, rest % 60);
    return out;
}

std::string FormatDateTime(local_time::DateTime t) {
    using namespace std::chrono;
    // Rounding down instead of towards zero keeps the time of day from going negative for moments
    // before the epoch.
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{t - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<local_time::DateTime> ParseDateTime(std::string_view text) {
    // Positions of the digits in "YYYY-MM-DD hh:mm:ss".
    constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kPattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // Once this loop has passed, the digit positions are known to hold digits, so number
        // converts them without further checks.
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t count) {
        int n = 0;
        for (std::size_t i = at; i < at + count; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The calendar check refuses days such as 30 February; year 0000 and a leap second of 60 are
    // refused as well.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return local_time::Make(year, static_cast<unsigned>(month), static_cast<unsigned>(day), hour, minute,
                            second);
}

}  // namespace format
