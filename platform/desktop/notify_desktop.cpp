// The desktop's notifications: a worker thread holds the pending ones and shows each when it is due,
// through `notify-send` (started directly with its arguments, never through a shell).

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/engine/log.h"
#include "platform/notify.h"

// POSIX leaves this declaration to the program. The child gets our environment through it,
// including the session bus address checked below.
extern char** environ;

namespace notify {

// Blocks until notify-send has exited, so it belongs on a worker thread rather than in the frame
// loop. True only for exit status 0; without a session bus no process is started at all.
bool PostWithNotifySend(const std::string& title, const std::string& message) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return false;
    // "--" ends the options: a title or message starting with '-' stays text.
    std::string app = "--app-name=biskota";
    const char* argv[] = {"notify-send", app.c_str(), "--", title.c_str(), message.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    int status = 0;
    // Waiting also collects the child, which would otherwise stay behind as a zombie.
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

using Clock = std::chrono::steady_clock;

// The game's thread edits pending_ under mutex_ and signals wake_; the worker sleeps until the
// earliest entry is due, takes it out and posts it. Entries live only in memory, so those not yet
// due end with the object.
class DesktopNotifier : public Notifier {
  public:
    explicit DesktopNotifier(DesktopPoster poster) : poster_(std::move(poster)) {
        worker_ = std::thread([this] { Run(); });
    }

    ~DesktopNotifier() override {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock: otherwise the worker could test stop_, miss the signal and then
            // sleep, and join would wait on it. If a post is running, join waits for that one to
            // finish.
            stop_ = true;
            for (const Entry& e : pending_)
                engine::log::Info("notification {} dropped: the game ends before it is due", e.n.id);
        }
        wake_.notify_all();
        worker_.join();
    }

    // A second Send with the same id replaces the first, delay included. A negative delay counts
    // as 0: with delaySeconds = -5 the entry is due at once.
    void Send(const Notification& n) override {
        {
            std::lock_guard lock(mutex_);
            Remove(n.id);
            const auto delay = std::chrono::seconds(std::max(0LL, n.delaySeconds));
            pending_.push_back(Entry{n, Clock::now() + delay});
            engine::log::Info("notification {} in {} s: {}", n.id, delay.count(), n.title);
        }
        // The new entry may be due before the one the worker sleeps on: if it waits 60 s and this
        // one is due in 5, it has to choose again.
        wake_.notify_all();
    }

    // Works only while the entry is still pending; one the worker has already taken out is shown
    // all the same.
    void Cancel(int id) override {
        {
            std::lock_guard lock(mutex_);
            if (Remove(id)) engine::log::Info("notification {} cancelled", id);
        }
        wake_.notify_all();
    }

  private:
    struct Entry {
        Notification n;
        // Steady time, so changing the system clock doesn't shift it.
        Clock::time_point due;
    };

    // The caller must hold mutex_. Returns whether an entry was there.
    bool Remove(int id) {
        auto same = [&](const Entry& e) { return e.n.id == id; };
        auto it = std::remove_if(pending_.begin(), pending_.end(), same);
        const bool removed = it != pending_.end();
        pending_.erase(it, pending_.end());
        return removed;
    }

    // Holds the lock except while waiting or posting. After each wake-up the loop starts over,
    // testing stop_ and picking the earliest entry anew, so a spurious wake-up does no harm.
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (pending_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto next = std::min_element(pending_.begin(), pending_.end(),
                                         [](const Entry& a, const Entry& b) { return a.due < b.due; });
            if (Clock::now() < next->due) {
                // A copy: the wait lets go of the lock, and a Send meanwhile may move the entries.
                const Clock::time_point due = next->due;
                wake_.wait_until(lock, due);
                continue;
            }
            // Copied and erased before the lock is released, so a later Cancel or Send with this
            // id can't touch what is being shown.
            Notification due = next->n;
            pending_.erase(next);
            // Shown without the lock: the game may schedule or cancel meanwhile.
            lock.unlock();
            // An empty poster counts as a failure. A failed post is only logged and not tried
            // again.
            const bool shown = poster_ && poster_(due.title, due.message);
            engine::log::Info("notification {}{}: {} - {}", due.id, shown ? "" : " (no notification service)",
                              due.title, due.message);
            lock.lock();
        }
    }

    DesktopPoster poster_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> pending_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<Notifier> MakeDesktopNotifier(DesktopPoster poster) {
    return std::make_unique<DesktopNotifier>(std::move(poster));
}

}  // namespace notify
