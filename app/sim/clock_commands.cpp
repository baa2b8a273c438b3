// The console's clock: a fake local date and time that every part of the game reading the local
// clock uses (free gift, reminders), so a script can start from any moment and skip hours.
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <ostream>

#include "app/sim/console.h"
#include "platform/local_time.h"

namespace sim {

namespace {

using Args = std::vector<std::string>;
namespace chrono = std::chrono;

// Gives text such as "2026-12-25 10:30:00". Flooring to days rounds towards the past even before
// 1970, so t - day is never negative and hh_mm_ss gets a plain time of day.
std::string Show(local_time::DateTime t) {
    const auto day = chrono::floor<chrono::days>(t);
    const chrono::year_month_day ymd{day};
    const chrono::hh_mm_ss hms{t - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

// Whole numbers separated by `sep`, each within its range: "2026-12-25", "10:30" or "10:30:15".
bool Fields(std::string_view text, char sep, int* out, std::size_t least, std::size_t most, const int* lo,
            const int* hi) {
    // n counts the fields read and indexes out, lo and hi alike, so all three need room for `most`
    // entries. A failure part-way leaves the earlier fields written.
    std::size_t n = 0;
    while (n < most) {
        const auto end = text.find(sep);
        const std::string_view part = text.substr(0, end);
        int v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars must stop exactly at the end of the part, so "12x" fails although 12 can be
        // read from it, and "10:" fails on its empty second field.
        if (part.empty() || ec != std::errc() || p != part.data() + part.size() || v < lo[n] || v > hi[n])
            return false;
        out[n++] = v;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return n >= least && n <= most && (n < most || text.find(sep) == std::string_view::npos);
}

// Writes `out` only on success. The seconds may be left out: for "10:30" Fields fills t[0] and
// t[1], and t[2] keeps its initial 0.
bool ParseDateTime(const std::string& date, const std::string& time, local_time::DateTime& out) {
    static constexpr int kDateLo[] = {1970, 1, 1}, kDateHi[] = {9999, 12, 31};
    static constexpr int kTimeLo[] = {0, 0, 0}, kTimeHi[] = {23, 59, 59};
    int d[3] = {}, t[3] = {};
    if (!Fields(date, '-', d, 3, 3, kDateLo, kDateHi) || !Fields(time, ':', t, 2, 3, kTimeLo, kTimeHi))
        return false;
    // The range check lets day 31 through for every month, so 2026-04-31 gets this far; the
    // calendar check refuses it before Make is called.
    const chrono::year_month_day ymd{chrono::year{d[0]}, chrono::month{static_cast<unsigned>(d[1])},
                                     chrono::day{static_cast<unsigned>(d[2])}};
    if (!ymd.ok()) return false;  // 2026-02-30
    out = local_time::Make(d[0], static_cast<unsigned>(d[1]), static_cast<unsigned>(d[2]), t[0], t[1], t[2]);
    return true;
}

const bool registered = RegisterCommand(
    "clock", "clock [set <YYYY-MM-DD> <HH:MM[:SS]> | advance <seconds> | real]",
    "prints the local date and time the game reads; set pins it, advance moves the pinned time on, real "
    "goes back to the wall clock",
    [](Context& ctx, const Args& a, std::string& error) {
        const char* usage = "usage: clock [set <YYYY-MM-DD> <HH:MM[:SS]> | advance <seconds> | real]";
        if (a.size() == 3 && a[0] == "set") {
            local_time::DateTime t;
            if (!ParseDateTime(a[1], a[2], t)) {
                error = "clock set wants a real date and time, YYYY-MM-DD HH:MM[:SS], not '" + a[1] + " " +
                        a[2] + "'";
                return false;
            }
            local_time::SetFixedNow(t);
        } else if (a.size() == 2 && a[0] == "advance") {
            int s = 0;
            // The limit is 10 * 365 * 86400 = 315360000, which fits in an int. It holds per call,
            // so repeated calls can go further.
            if (!engine::Convert(ParseValue(a[1]), s) || s < 0 || s > 10 * 365 * 86400) {
                error = "clock advance wants whole seconds from 0 to ten years";
                return false;
            }
            // The result is set as the fixed time, so advance also pins a clock that was not
            // pinned before.
            local_time::SetFixedNow(local_time::Now() + chrono::seconds(s));
        } else if (a.size() == 1 && a[0] == "real") {
            local_time::SetFixedNow(std::nullopt);
        } else if (!a.empty()) {
            error = usage;
            return false;
        }
        // A bare "clock" matches none of the branches and comes straight here; the other forms
        // print the time they left in force.
        ctx.out << "clock " << Show(local_time::Now()) << "\n";
        return true;
    });

}  // namespace

}  // namespace sim
