// Console commands for the player's bus: its counters, the pedals, and the sounds played.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <type_traits>

#include "app/sim/console.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "platform/audio.h"
#include "platform/save.h"

namespace sim {

namespace {

using Args = std::vector<std::string>;
using Bus = BusElementAssistant;

// Commands call this before they touch Bus::Vehicle(), which they then dereference without a
// further check. Both the instance and its vehicle must be there.
bool NeedBus(std::string& error) {
    if (Bus::_Instance && Bus::Vehicle()) return true;
    error = "no player's bus in the open scenes";
    return false;
}

// Takes exactly one number, with 0 and 1 themselves allowed. `out` may already hold the refused
// number when this returns false, so callers use it only on success.
bool Amount(const Args& a, const char* usage, float& out, std::string& error) {
    if (a.size() != 1 || !engine::Convert(ParseValue(a[0]), out) || out < 0 || out > 1) {
        error = std::string("usage: ") + usage + " (0 to 1)";
        return false;
    }
    return true;
}

// The console holds the pedals: the controller keeps the values it is given (door and dialogs can
// still cut the gas and hold the brake).
void Pedals(Context& ctx, float gas, float brake) {
    // Needs a vehicle, so callers run NeedBus first. Both pedals are written every time, which is
    // how throttle releases the brake and brake releases the gas.
    auto* car = Bus::Vehicle();
    car->aiControlled = true;
    car->gasInput = gas;
    car->brakeInput = brake;
    ctx.out << fmt::format("gas {:.2f} brake {:.2f}\n", gas, brake);
}

// A saved value as the console shows it, or "-" when the key is absent.
template <class T>
std::string Saved(const std::optional<T>& v) {
    if (!v) return "-";
    // The branches must be chosen at compile time: with a plain `if`, v->x would have to compile
    // for a float or a string too.
    if constexpr (std::is_same_v<T, engine::Vec3>)
        return fmt::format("({:.1f}, {:.1f}, {:.1f})", v->x, v->y, v->z);
    else if constexpr (std::is_same_v<T, float>)
        return fmt::format("{:.3f}", *v);
    else if constexpr (std::is_same_v<T, std::string>)
        return "\"" + *v + "\"";
    else
        return fmt::format("{}", *v);
}

// The tank as stored, and as the gauges show it when the stored value lies outside the tank.
std::string FuelLine(float fuel, float capacity) {
    // The comparisons use the unrounded values, and a tank exactly full or exactly empty gets no
    // note. A stored 120 with a capacity of 100 prints "fuel 120.00 of 100" followed by the note
    // that the gauges show 100.00.
    std::string line = fmt::format("fuel {:.2f} of {:.0f}", fuel, capacity);
    if (fuel > capacity)
        line += fmt::format(" (stored above the capacity; the gauges show it full, {:.2f})", capacity);
    else if (fuel < 0)
        line += " (stored below empty; the gauges show it empty, 0.00)";
    return line;
}

// One lambda, called on the spot, registers all the commands below while this constant is
// initialised.
const bool registered = [] {
    RegisterCommand(
        "bus", "bus", "prints the player's bus: place, speed, trip counters, fuel, door",
        [](Context& ctx, const Args&, std::string& error) {
            if (!NeedBus(error)) return false;
            const Bus& b = *Bus::_Instance;
            const engine::Vec3 p = Bus::Vehicle()->go().position();
            // Adding 0.0f turns a negative zero into a plain zero, so a bus at the origin prints
            // 0.0 and not -0.0.
            ctx.out << fmt::format("bus at ({:.1f}, {:.1f}, {:.1f}) speed {:.1f} km/h\n", p.x + 0.0f,
                                   p.y + 0.0f, p.z + 0.0f, Bus::Vehicle()->speed);
            ctx.out << fmt::format("distance {:.2f} (bonus {})\n", Bus::TotalDistance(),
                                   Bus::DistanceBonus());
            ctx.out << fmt::format("passengers {} (bonus {}) parumba {} (bonus {})\n", Bus::TotalPassenger(),
                                   Bus::PassengerBonus(), Bus::ParumbaCount(), Bus::ParumbaBonus());
            ctx.out << FuelLine(Bus::Fuel(), Bus::MaxFuel()) << "\n";
            ctx.out << fmt::format("door {}, lights {}, hazards {}\n", Bus::DoorOpen() ? "open" : "closed",
                                   b.lightIndex, b.emergency ? "on" : "off");
            return true;
        });
    RegisterCommand("throttle", "throttle <amount>", "holds the bus's accelerator (brake released)",
                    [](Context& ctx, const Args& a, std::string& error) {
                        float v = 0;
                        // The amount is checked first, so a wrong argument gives the usage line
                        // even when there is no bus.
                        if (!Amount(a, "throttle <amount>", v, error) || !NeedBus(error)) return false;
                        Pedals(ctx, v, 0);
                        return true;
                    });
    RegisterCommand("place", "place <(x, y, z)> [heading]",
                    "puts the player's bus at a position, facing a heading in degrees (0 north, 90 east)",
                    [](Context& ctx, const Args& a, std::string& error) {
                        engine::Vec3 at{0.0f};
                        float heading = 0;
                        // The order of the tests matters: a[0] is read only once the list is known
                        // not to be empty, and a[1] only when there are two. One infinite or NaN
                        // number makes the whole sum non-finite, so a single isfinite call covers
                        // the position and the heading.
                        if (a.empty() || a.size() > 2 || !engine::Convert(ParseValue(a[0]), at) ||
                            (a.size() == 2 && !engine::Convert(ParseValue(a[1]), heading)) ||
                            !std::isfinite(at.x + at.y + at.z + heading)) {
                            error = "usage: place <(x, y, z)> [heading]";
                            return false;
                        }
                        if (!NeedBus(error)) return false;
                        // The rotation has a heading only, so the bus is put down level whatever
                        // its tilt was before.
                        Bus::Vehicle()->Teleport(at, engine::Euler(0, heading, 0));
                        ctx.out << fmt::format("bus placed at ({:.1f}, {:.1f}, {:.1f}) heading {:.0f}\n",
                                               at.x, at.y, at.z, heading);
                        return true;
                    });
    RegisterCommand("brake", "brake <amount>", "holds the bus's brake (accelerator released)",
                    [](Context& ctx, const Args& a, std::string& error) {
                        float v = 0;
                        if (!Amount(a, "brake <amount>", v, error) || !NeedBus(error)) return false;
                        Pedals(ctx, 0, v);
                        return true;
                    });
    RegisterCommand("session", "session", "prints the saved trip: city, place, counters, start terminal",
                    [](Context& ctx, const Args&, std::string&) {
                        using ESM = EasySaveManager;
                        // Reads the save store directly and asks for no bus, so it also works
                        // without one. It shows what was last stored, which can differ from the
                        // running counters that `bus` prints.
                        auto& st = save::Store();
                        ctx.out << "lastmap " << Saved(st.LoadString(ESM::LAST_MAP)) << " lastposition "
                                << Saved(st.LoadVec3(ESM::LAST_POS)) << "\n";
                        ctx.out << "lastdistance " << Saved(st.LoadFloat(ESM::LAST_DISTANCE)) << " lastfuel "
                                << Saved(st.LoadFloat(ESM::LAST_FUEL)) << " lastpassenger "
                                << Saved(st.LoadInt(ESM::LAST_PASSENGER)) << " lastparumba "
                                << Saved(st.LoadInt(ESM::LAST_PARUMBA)) << "\n";
                        ctx.out << "startsession " << Saved(st.LoadString(ESM::START_SESSION)) << "\n";
                        return true;
                    });
    RegisterCommand(
        "sounds", "sounds [n]|counts|clear",
        "prints the last sounds played (default 5); counts: how often each was played and the categories "
        "stopped; clear: forgets them",
        [](Context& ctx, const Args& a, std::string& error) {
            int n = 5;
            const bool counts = a.size() == 1 && a[0] == "counts", clear = a.size() == 1 && a[0] == "clear";
            // The two words are matched before the number is tried, so they never reach Convert.
            // Negative counts are refused because n is later cast to an unsigned size, where -1
            // would become a huge number.
            if (a.size() > 1 ||
                (a.size() == 1 && !counts && !clear && (!engine::Convert(ParseValue(a[0]), n) || n < 0))) {
                error = "usage: sounds [n]|counts|clear";
                return false;
            }
            // The lists of played sounds and stopped categories belong to the recording backend;
            // with another one the cast gives null and the command fails with a message.
            auto* rec = dynamic_cast<audio::RecordingBackend*>(&audio::Manager());
            if (!rec) {
                error = "the sound backend keeps no record";
                return false;
            }
            if (clear) {
                // `heard` searches this same list, so after a clear it passes only for sounds
                // played since.
                rec->played.clear();
                rec->stoppedCategories.clear();
                ctx.out << "ok\n";
                return true;
            }
            if (counts) {
                std::vector<std::pair<std::string, int>> tally;
                for (const auto& p : rec->played) {
                    auto it = std::find_if(tally.begin(), tally.end(),
                                           [&](const auto& t) { return t.first == p.item; });
                    if (it == tally.end())
                        tally.emplace_back(p.item, 1);
                    else
                        ++it->second;
                }
                // Pairs compare by their first member, and each name occurs once in the tally, so
                // the lines come out in name order and not in the order of playing.
                std::sort(tally.begin(), tally.end());
                for (const auto& [item, times] : tally) ctx.out << item << " x" << times << "\n";
                for (const auto& c : rec->stoppedCategories) ctx.out << "stopped " << c << "\n";
                return true;
            }
            const auto& played = rec->played;
            // The min keeps the unsigned subtraction from wrapping. With 12 sounds and n = 5 the
            // list starts at index 7; with 3 sounds it starts at 0 and shows them all, oldest
            // first.
            const std::size_t from = played.size() - std::min(played.size(), static_cast<std::size_t>(n));
            for (std::size_t i = from; i < played.size(); ++i) ctx.out << played[i].item << "\n";
            return true;
        });
    RegisterCommand("heard", "heard <item>", "passes when a sound of that name has been played",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (a.size() != 1) {
                            error = "usage: heard <item>";
                            return false;
                        }
                        auto* rec = dynamic_cast<audio::RecordingBackend*>(&audio::Manager());
                        if (!rec) {
                            error = "the sound backend keeps no record";
                            return false;
                        }
                        // The name must match exactly, including case. Finding none is reported as
                        // an error, so the command works as a check on what has been played.
                        for (const auto& p : rec->played)
                            if (p.item == a[0]) {
                                ctx.out << "passed\n";
                                return true;
                            }
                        error = "no sound '" + a[0] + "' was played";
                        return false;
                    });
    return true;
}();

}  // namespace

}  // namespace sim
