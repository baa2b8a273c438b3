// Console commands that show and set up the world for modders and testers: objects by path, focus,
// pools, and a cruise control for the player's bus.
#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "app/sim/console.h"
#include "app/sim/object_paths.h"
#include "core/bus_element_assistant.h"
#include "platform/vehicle.h"
#include "traffic/object_pool.h"

namespace sim {

namespace {

using Args = std::vector<std::string>;

// Holds the player's bus at a speed through its pedals, every physics step, until told otherwise.
class CruiseHold : public engine::Component {
    // Added to the bus's own object by the `cruise` command, which keeps at most one there and
    // changes its target instead of adding a second. It holds no state but the target, so each
    // physics step works from the current speed alone.
    BISKOTA_COMPONENT(CruiseHold, engine::Component)
  public:
    // In km/h, the unit `cruise` takes, and compared directly with the car's speed. A target of 0
    // brakes the bus: at 10 km/h the brake term is (10 - 1) * 0.2 = 1.8, clamped to full.
    float targetKmh = 0;
    void FixedUpdate() override {
        // Looked up afresh at every step, so no pointer to the controller is kept between steps;
        // without one the step does nothing.
        auto* car = go().GetComponent<vehicle::CarController>();
        if (!car) return;
        // Set again at each step along with the pedals, so a change made elsewhere lasts only
        // until the next step.
        car->aiControlled = true;
        // Positive when the bus is too slow. With a target of 50, a speed of 48 gives 2 and so
        // half gas; from 4 km/h short the gas is full.
        const float error = targetKmh - car->speed;
        // Gas in proportion to the shortfall, the brake only past a small margin above the target.
        car->gasInput = std::clamp(error * 0.25f, 0.0f, 1.0f);
        // With a target of 50, a speed of 53 gives (3 - 1) * 0.2 = 0.4, and full brake comes at
        // 56. From the target to 1 km/h above it both pedals are 0 and the bus coasts, which keeps
        // it from switching between gas and brake around the target.
        car->brakeInput = std::clamp((-error - 1.0f) * 0.2f, 0.0f, 1.0f);
    }
};

// The lambda is called on the spot, so the commands are registered during static initialisation;
// the bool exists only to give that call a place.
const bool registered = [] {
    RegisterCommand("objects", "objects [pattern]",
                    "lists every object with its path and whether it is active (pattern: text or glob)",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (a.size() > 1) {
                            error = "usage: objects [pattern]";
                            return false;
                        }
                        const std::string pattern = a.empty() ? "" : a[0];
                        int shown = 0;
                        for (const engine::GameObject* o : ctx.world.allObjects()) {
                            // The world's list can still hold destroyed objects; they are neither
                            // shown nor counted.
                            if (o->destroyed()) continue;
                            const std::string path = PathOf(*o);
                            // The match is on the whole path, not the name: the plain text
                            // `Dashboard` also lists everything below an object of that name,
                            // since their paths contain it.
                            if (!PatternMatches(path, pattern)) continue;
                            ctx.out << path << (o->activeInHierarchy() ? "  active" : "  inactive") << "\n";
                            ++shown;
                        }
                        ctx.out << shown << " objects\n";
                        return true;
                    });
    RegisterCommand("prefabs", "prefabs [pattern]",
                    "lists the prefabs an operation can take by name (pattern: text or glob)",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (a.size() > 1) {
                            error = "usage: prefabs [pattern]";
                            return false;
                        }
                        int shown = 0;
                        for (const engine::Prefab* p : ctx.world.prefabs()) {
                            // The quotes come off first, so a name with spaces can be given as one
                            // quoted word; with no argument the empty pattern lists every prefab.
                            if (!PatternMatches(p->name, a.empty() ? "" : std::string(Unquoted(a[0]))))
                                continue;
                            ctx.out << p->name << "\n";
                            ++shown;
                        }
                        ctx.out << shown << " prefabs\n";
                        return true;
                    });
    RegisterCommand("focus", "focus lost|gained", "tells the game that the window lost or gained focus",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) {
                            error = "usage: focus lost|gained";
                            return false;
                        }
                        // Only `lost` and `gained` get past the check above, so one comparison
                        // decides the flag.
                        ctx.world.SetApplicationFocus(a[0] == "gained");
                        ctx.out << "focus " << a[0] << "\n";
                        return true;
                    });
    RegisterCommand("pool", "pool", "lists each object pool: idle and handed-out instances",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (!a.empty()) {
                            error = "usage: pool";
                            return false;
                        }
                        // Taken once, so the lines and the count below describe the same moment.
                        const auto pools = ObjectPool::Describe(ctx.world);
                        for (const auto& p : pools)
                            ctx.out << fmt::format("{}: {} idle, {} handed out\n", p.name, p.idle,
                                                   p.handedOut);
                        ctx.out << pools.size() << " pools\n";
                        return true;
                    });
    RegisterCommand("cruise", "cruise <km/h>|off",
                    "holds the player's bus at a speed with its pedals (off: lets go of them)",
                    [](Context& ctx, const Args& a, std::string& error) {
                        float kmh = 0;
                        const bool off = a.size() == 1 && a[0] == "off";
                        // The order of the tests matters: a[0] is read only once there is exactly
                        // one word, and `off` is never parsed as a number. Both ends of the range
                        // are accepted, so `cruise 0` and `cruise 120` are valid.
                        if (a.size() != 1 ||
                            (!off && (!engine::Convert(ParseValue(a[0]), kmh) || kmh < 0 || kmh > 120))) {
                            error = "usage: cruise <km/h> (0 to 120) or cruise off";
                            return false;
                        }
                        auto* car = BusElementAssistant::Vehicle();
                        if (!BusElementAssistant::_Instance || !car) {
                            error = "no player's bus in the open scenes";
                            return false;
                        }
                        auto* hold = car->go().GetComponent<CruiseHold>();
                        if (off) {
                            if (hold) {
                                // The hold is stopped before the pedals are zeroed below; one that
                                // still ran would write them again at its next step.
                                hold->SetEnabled(false);
                                ctx.world.Destroy(hold);
                            }
                            // The pedals would otherwise keep the last values the hold wrote. This
                            // also runs when there was no hold, so `cruise off` succeeds at any
                            // time there is a bus.
                            car->gasInput = car->brakeInput = 0;
                            ctx.out << "cruise off\n";
                            return true;
                        }
                        // A hold already on the bus is reused: two of them would write the same
                        // pedals with different targets.
                        if (!hold) hold = car->go().AddComponent<CruiseHold>();
                        hold->targetKmh = kmh;
                        // The echo is rounded, the target is not: `cruise 42.6` prints 43 and
                        // holds 42.6.
                        ctx.out << fmt::format("cruise {:.0f} km/h\n", kmh);
                        return true;
                    });
    return true;
}();

}  // namespace

}  // namespace sim
