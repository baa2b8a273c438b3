// The console's view of the reminders: the notifications pending with the recording notifier (the
// game schedules them when it loses focus, see `focus lost`).
#include <fmt/format.h>

#include <ostream>

#include "app/sim/console.h"
#include "platform/notify.h"

namespace sim {
namespace {

using Args = std::vector<std::string>;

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
