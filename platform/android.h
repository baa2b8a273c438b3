#pragma once
// The Android bridge: the game calls methods of the current activity by name (with no arguments or a
// few texts), and the activity (the publisher's layer) answers by sending a named message with one text
// value to a named scene object.
//
// Answers may be sent from any thread; they are queued and delivered on the main thread during the
// next frame, through the engine's messages by name. Only operations registered as message receivers
// can be reached; an answer to an unknown object, or one that no receiver takes, gets one log line and
// is otherwise ignored.
//
// On a device a JNI activity stands behind this seam; the desktop build has layers of its own
// (platform/desktop/publisher.h). With no activity installed every call is swallowed.

#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace android {

class Bridge;

// What stands behind the current activity.
class Activity {
  public:
    virtual ~Activity() = default;
    // Runs the method by name; false when the activity has no such method. May throw when the other
    // side fails; the bridge catches it.
    virtual bool Call(std::string_view method, const std::vector<std::string>& args) = 0;
    // Once per frame on the main thread, before the queued answers are delivered.
    virtual void Update(engine::World& world) {}

  protected:
    // The bridge this activity is installed in; answers go through it.
    Bridge& bridge() const { return *bridge_; }

  private:
    friend class Bridge;
    Bridge* bridge_ = nullptr;
};

// One world's bridge. It lives on a persistent scene object "AndroidBridge" and owns its activity.
class Bridge {
  public:
    // The bridge of `world`, created on first use (with no activity).
    static Bridge& Of(engine::World& world);

    explicit Bridge(engine::World& world) : world_(world) {}
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    engine::World& world() const { return world_; }

    // Installs the current activity; null removes it, as on a device without the layer.
    void SetActivity(std::unique_ptr<Activity> activity);
    Activity* activity() const { return activity_.get(); }

    // Calls a method on the current activity. Every failure (no activity, no such method, an exception
    // on the other side) is caught and ignored; the result tells whether the method ran.
    bool Call(std::string_view method, const std::vector<std::string>& args = {});

    // Queues an answer for the main thread. Safe from any thread.
    void Answer(std::string_view object, std::string_view message, std::string_view value);
    std::size_t pendingAnswers() const;

    // Main thread, once per frame: the activity's update, then every answer queued so far.
    void Update();

  private:
    struct PendingAnswer {
        std::string object, message, value;
    };
    void Deliver(const PendingAnswer& a);

    engine::World& world_;
    std::unique_ptr<Activity> activity_;
    mutable std::mutex mutex_;
    std::deque<PendingAnswer> queue_;
    std::vector<PendingAnswer> delivering_;
};

// Shorthand: Bridge::Of(world).Call(method, args).
bool CallActivity(engine::World& world, std::string_view method,
                  std::initializer_list<std::string_view> args = {});

}  // namespace android
