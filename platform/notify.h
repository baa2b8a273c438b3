#pragma once
// Local notifications: the game schedules a notification under a number some seconds ahead, and
// cancels it by that number. Sending again under a number replaces the pending one.
//
// On a device the platform's notification service stands behind this seam. The desktop's
// (MakeDesktopNotifier) keeps the pending notifications while the game runs and, when one is due,
// shows it through the desktop's notification service (`notify-send`, when a session bus runs) and
// writes it to the log. Until one is installed, and after ResetStatics, a RecordingNotifier is used.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace notify {

// How a notification presents itself; platforms show what they can of it.
struct Style {
    std::uint8_t r = 255, g = 68, b = 68, a = 255;  // background colour
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string bigIcon;                // empty: none
    std::string soundName = "default";  // the platform's default sound
    std::string channel = "default";
};

struct Notification {
    int id = 0;
    long long delaySeconds = 0;  // from now; 0 or less: at once
    std::string title;
    std::string message;
    Style style;
};

class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual void Send(const Notification& n) = 0;
    virtual void Cancel(int id) = 0;
};

// Keeps what was asked for: every send and cancel in order, and what is pending now.
class RecordingNotifier : public Notifier {
  public:
    void Send(const Notification& n) override;
    void Cancel(int id) override;

    const std::vector<Notification>& sent() const { return sent_; }
    const std::vector<int>& cancelled() const { return cancelled_; }
    // The notification pending under `id`, or null.
    const Notification* Pending(int id) const;
    std::size_t pendingCount() const { return pending_.size(); }

  private:
    std::vector<Notification> sent_;
    std::vector<int> cancelled_;
    std::vector<Notification> pending_;
};

// The process-wide notifier.
Notifier& Center();
void Install(std::unique_ptr<Notifier> notifier);
// The installed notifier when it is a RecordingNotifier (tests, headless runs), else null.
RecordingNotifier* Recording();

// Shows one notification on the desktop now; false when no notification service could take it.
using DesktopPoster = std::function<bool(const std::string& title, const std::string& message)>;
// Runs `notify-send` with the title and message as separate arguments (no shell), when a session
// bus is there; false when there is none, the program is missing or it fails.
bool PostWithNotifySend(const std::string& title, const std::string& message);
// The desktop notifier: a worker thread waits for the earliest due notification and hands it to
// `poster` (PostWithNotifySend by default); every delivery is also written to the log, with a note
// when no service showed it. Pending notifications are dropped, with a log line, when it goes.
std::unique_ptr<Notifier> MakeDesktopNotifier(DesktopPoster poster = PostWithNotifySend);

}  // namespace notify
