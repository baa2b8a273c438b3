/*
 * Tests desktop reminders in two halves. The notifier is given a fake poster that records titles,
 * so the tests see what was shown, replaced, cancelled or dropped. The function that runs
 * notify-send is tested with a script placed first on PATH, which writes down its arguments. The
 * second half changes environment variables of the whole process, so its fixture saves and
 * restores them around each test.
 */
#include "platform/notify.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "testkit/testkit.h"

namespace {

using namespace std::chrono_literals;

// What the desktop's poster was handed, with a way to wait for it.
struct Shown {
    // Guards titles, which the poster fills while the test may be waiting on another thread.
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> titles;

    // The returned function keeps a pointer to this Shown, which must therefore outlive the
    // notifier. Its result tells the notifier whether a service took the message; false leads to
    // the log line checked below.
    notify::DesktopPoster Poster(bool serviceRuns) {
        return [this, serviceRuns](const std::string& title, const std::string&) {
            std::lock_guard lock(m);
            titles.push_back(title);
            cv.notify_all();
            return serviceRuns;
        };
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(m);
        // The condition is tested before the first wait, so a title posted earlier isn't missed.
        // After 5 seconds without enough titles the result is false.
        return cv.wait_for(lock, 5s, [&] { return titles.size() >= count; });
    }
};

notify::Notification Note(int id, long long delay, std::string title) {
    notify::Notification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = std::move(title);
    n.message = "message";
    return n;
}

bool LogHas(std::string_view text) {
    for (const std::string& line : engine::log::Tail(100))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(DesktopNotifierTest, ShowsWhatIsDueKeepsWhatIsNotAndForgetsWhatIsCancelled) {
    engine::log::ClearTail();
    Shown shown;
    {
        // Lives in an inner block because its destruction writes the "dropped" line and must come
        // before shown is destroyed.
        auto notifier = notify::MakeDesktopNotifier(shown.Poster(false));
        notifier->Send(Note(4, 7200, "later"));
        notifier->Send(Note(6, 3600, "cancelled"));
        notifier->Cancel(6);
        notifier->Send(Note(7, 3600, "replaced"));
        notifier->Send(Note(7, 0, "now"));  // the same number again replaces it
        ASSERT_TRUE(shown.WaitFor(1));
        // Leaves time for a title that should not appear, so the exact comparison below can catch
        // it.
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(shown.titles, std::vector<std::string>{"now"});
    // Without a notification service the reminder still reaches the log; what was never due is
    // dropped with a line when the game ends.
    EXPECT_TRUE(LogHas("notification 7 (no notification service): now - message"));
    EXPECT_TRUE(LogHas("notification 6 cancelled"));
    EXPECT_TRUE(LogHas("notification 4 dropped"));
}

// notify-send stood in by a script that writes each argument on a line of its own.
class NotifySendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        oldPath = path ? path : "";
        // An unset variable and an empty one are kept apart, so TearDown can unset it again
        // instead of leaving it empty.
        oldBus = bus ? std::optional<std::string>(bus) : std::nullopt;
        args = dir.path() / "args.txt";
        const auto script = dir.path() / "notify-send";
        // The argument file appears only when the script runs, so its absence later proves that no
        // program was started.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << args.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The script's directory goes first, ahead of any real notify-send.
        setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        if (oldBus)
            setenv("DBUS_SESSION_BUS_ADDRESS", oldBus->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    std::string Args() {
        std::stringstream s;
        // If the file is missing nothing is copied and the result is an empty string.
        s << std::ifstream(args).rdbuf();
        return s.str();
    }
    testkit::TempDir dir;
    std::filesystem::path args;
    std::string oldPath;
    std::optional<std::string> oldBus;
};

TEST_F(NotifySendTest, TextsGoAsArgumentsWithoutAShell) {
    // The script never connects to the bus, so the address only has to be set.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    // The leading dash would be read as an option without the "--" before it, and a shell would
    // expand the rest and create the file "pwned".
    const std::string title = "-u critical \"$(touch pwned)\"; rm -rf x";
    const std::string message = "Om parumba om!!! `id` && $HOME";
    ASSERT_TRUE(notify::PostWithNotifySend(title, message));
    EXPECT_EQ(Args(), "--app-name=biskota\n--\n" + title + "\n" + message + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(NotifySendTest, NoSessionBusNoProgramRun) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(notify::PostWithNotifySend("title", "message"));
    EXPECT_FALSE(std::filesystem::exists(args));
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(notify::PostWithNotifySend("title", "message"));  // no notify-send at all
}

}  // namespace
