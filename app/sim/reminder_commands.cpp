// Console commands for the app's focus and the reminders it schedules: lose or regain focus as the
// window would, and list the notifications pending with the recording notifier.
#include <fmt/format.h>

#include <ostream>

#include "app/sim/console.h"
#include "platform/notify.h"

namespace sim {
namespace {

using Args = std::vector<std::string>;

const bool focusRegistered = RegisterCommand(
    "focus", "focus <on | off>", "the game gains or loses the focus, as when the player leaves and returns",
    [](Context& ctx, const Args& a, std::string& error) {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) {
            error = "usage: focus <on | off>";
            return false;
        }
        ctx.world.SetApplicationFocus(a[0] == "on");
        ctx.out << (a[0] == "on" ? "focus gained\n" : "focus lost\n");
        return true;
    });

const bool remindersRegistered = RegisterCommand(
    "reminders", "reminders",
    "lists the notifications pending, one per line: id, delay in seconds, title, message",
    [](Context& ctx, const Args& a, std::string& error) {
        notify::RecordingNotifier* recording = notify::Recording();
        if (!recording) {
            error = "the notifications go to the desktop here; see the log";
            return false;
        }
        if (recording->pendingCount() == 0) ctx.out << "no reminders pending\n";
        for (int id = 0; id < 100; ++id)
            if (const notify::Notification* n = recording->Pending(id))
                ctx.out << fmt::format("{} in {} s: {} | {}\n", n->id, n->delaySeconds, n->title, n->message);
        return true;
    });

}  // namespace
}  // namespace sim
