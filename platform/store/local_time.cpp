/*
 * Supplies the local wall-clock time as a DateTime assembled from calendar fields. A value set
 * through SetFixedNow takes the place of the system clock until it is cleared with nullopt.
 */
#include "platform/local_time.h"

#include <ctime>

#include "platform/engine/static_state.h"

namespace local_time {

namespace {
engine::StaticValue<std::optional<DateTime>> fixedNow;
}

DateTime Now() {
    if (fixedNow.get()) return *fixedNow.get();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. A leap second, 60, becomes 59 so that the
    // minute does not roll over.
    return Make(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                local.tm_sec == 60 ? 59 : local.tm_sec);
}

void SetFixedNow(std::optional<DateTime> t) {
    fixedNow = t;
}

DateTime Make(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    local_days date{
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace local_time
