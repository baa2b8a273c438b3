// The bridge's main-thread side: it lives on a persistent object and delivers the activity's answers
// as messages by name once per frame. Shared by every build; only the activity differs.

#include <exception>

#include "platform/android.h"

namespace android {
namespace {

// Owns a world's bridge and drives it each frame.
class BridgeHost : public engine::Component {
    BISKOTA_COMPONENT(BridgeHost, engine::Component)
  public:
    // Owning pointer; the world's service entry set in Bridge::Of only borrows it, so the bridge
    // lives as long as this component.
    std::unique_ptr<Bridge> bridge;

    void Update() override {
        if (bridge) bridge->Update();
    }
    void OnDestroy() override {
        // Clears the service only if it still names this bridge, so that a bridge registered later
        // is not unregistered by an older host going away.
        if (bridge && world().service<Bridge>() == bridge.get()) world().SetService<Bridge>(nullptr);
    }
};

}  // namespace

// The first call in a world builds the host object and registers the bridge; later calls find it
// through the service. The host is kept across scene loads, since queued answers and the activity
// would otherwise go with the scene.
Bridge& Bridge::Of(engine::World& world) {
    if (Bridge* existing = world.service<Bridge>()) return *existing;
    engine::GameObject* obj = world.CreateObject("AndroidBridge");
    world.DontDestroyOnLoad(obj);
    auto* host = obj->AddComponent<BridgeHost>();
    host->bridge = std::make_unique<Bridge>(world);
    world.SetService<Bridge>(host->bridge.get());
    return *host->bridge;
}

// The bridge takes ownership and the activity before it is dropped. The back pointer is what lets
// an activity answer, so it has to be set before any call reaches it; null simply leaves the
// bridge without a layer.
void Bridge::SetActivity(std::unique_ptr<Activity> activity) {
    activity_ = std::move(activity);
    if (activity_) activity_->bridge_ = this;
}

// False means either no activity, a refusal by the activity or an exception. Exceptions are logged
// and end here, so game code needs no handler of its own.
bool Bridge::Call(std::string_view method, const std::vector<std::string>& args) {
    if (!activity_) {
        engine::log::Info("activity call {}: no publisher layer, nothing shown", method);
        return false;
    }
    try {
        return activity_->Call(method, args);
    } catch (const std::exception& e) {
        engine::log::Warn("activity call {} failed: {}", method, e.what());
    } catch (...) {
        engine::log::Warn("activity call {} failed", method);
    }
    return false;
}

// Copies all three texts, so the caller's buffers may go away at once. Nothing is delivered here:
// the answer waits in the queue for Update, in order of arrival.
void Bridge::Answer(std::string_view object, std::string_view message, std::string_view value) {
    std::lock_guard lock(mutex_);
    queue_.push_back(PendingAnswer{std::string(object), std::string(message), std::string(value)});
}

std::size_t Bridge::pendingAnswers() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Bridge::Update() {
    // The activity runs first, so an answer it queues now is still delivered in this frame.
    if (activity_) activity_->Update(world_);
    {
        // The lock covers only the move out of the queue. Deliver runs receivers, and a receiver
        // may call Answer, which takes the same mutex.
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        delivering_.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
    }
    // Answers queued by a receiver wait for the next frame.
    for (const PendingAnswer& a : delivering_) Deliver(a);
    delivering_.clear();
}

// The target is looked up by name at delivery, so an object destroyed since the answer was queued
// costs only a warning.
void Bridge::Deliver(const PendingAnswer& a) {
    engine::GameObject* target = world_.Find(a.object);
    if (!target) {
        engine::log::Warn("answer {} to unknown object {} ignored", a.message, a.object);
        return;
    }
    target->SendMessage(a.message, engine::Value{a.value}, true);
}

bool CallActivity(engine::World& world, std::string_view method,
                  std::initializer_list<std::string_view> args) {
    std::vector<std::string> texts(args.begin(), args.end());
    return Bridge::Of(world).Call(method, texts);
}

}  // namespace android
