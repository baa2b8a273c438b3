#pragma once
// Static (class-level) multicast events and scene events.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/static_state.h"
#include "platform/engine/trace.h"

namespace engine {

// One handler of a static event. Bound member functions and free functions compare equal when they
// name the same function on the same object, so that removing "the same handler" works. A handler
// bound to an object with a life token (a component) holds that token and does nothing once the
// object is destroyed, whether or not it was removed.
template <class... Args>
class Handler {
  public:
    using Thunk = void (*)(void* self, Args...);

    Handler() = default;
    // A free function.
    Handler(void (*free)(Args...)) : free_(free) {}

    // A member function bound to an object: Handler<>::Bind<&Bus::Reset>(bus).
    template <auto Method, class T>
    static Handler Bind(T* obj) {
        Handler h;
        h.self_ = obj;
        h.thunk_ = &MemberThunk<Method, T>;
        if constexpr (HasLifeToken<T>)
            if (obj) h.life_ = obj->lifeToken();
        return h;
    }

    // False once the object it is bound to has been destroyed.
    bool alive() const { return !life_ || life_->alive; }

    void operator()(Args... args) const {
        if (free_)
            free_(args...);
        else if (alive())
            thunk_(self_, args...);
    }
    bool operator==(const Handler& o) const {
        return self_ == o.self_ && free_ == o.free_ && thunk_ == o.thunk_ && life_ == o.life_;
    }
    bool empty() const { return !free_ && !thunk_; }

  private:
    template <auto Method, class T>
    static void MemberThunk(void* self, Args... args) {
        (static_cast<T*>(self)->*Method)(args...);
    }

    void* self_ = nullptr;
    void (*free_)(Args...) = nullptr;
    Thunk thunk_ = nullptr;
    std::shared_ptr<LifeToken> life_;  // of the bound object, when it has one
};

// A class-level event: handlers run synchronously in the order added; adding twice runs twice;
// removing takes out the most recently added matching entry; raising an empty list does nothing; a
// handler of a destroyed component is skipped (and dropped at the next change).
// The list is replaced as a whole on every change, so a raise in progress keeps its snapshot and a
// change made during a raise takes effect from the next raise.
template <class... Args>
class StaticEvent {
  public:
    using HandlerType = Handler<Args...>;
    using List = std::vector<HandlerType>;

    // `name` ("SkyManager.OnNight") is what the trace shows; it must outlive the event (a literal).
    explicit StaticEvent(const char* name = "?") : name_(name) {
        OnReset([this] {
            list_.reset();
            spare_.reset();
        });
    }
    StaticEvent(const StaticEvent&) = delete;
    const char* name() const { return name_; }

    // Handlers of destroyed objects are dropped whenever the list is replaced.
    void Add(const HandlerType& h) {
        std::shared_ptr<List> next = Fresh();
        if (list_)
            for (const auto& e : *list_)
                if (e.alive()) next->push_back(e);
        next->push_back(h);
        Replace(std::move(next));
    }
    void Remove(const HandlerType& h) {
        if (!list_) return;
        auto it = std::find(list_->rbegin(), list_->rend(), h);
        if (it == list_->rend()) return;
        const auto removed = list_->begin() + (std::distance(it, list_->rend()) - 1);
        std::shared_ptr<List> next = Fresh();
        for (auto e = list_->begin(); e != list_->end(); ++e)
            if (e != removed && e->alive()) next->push_back(*e);
        if (next->empty()) {
            spare_ = std::move(next);
            Replace(nullptr);
        } else {
            Replace(std::move(next));
        }
    }
    StaticEvent& operator+=(const HandlerType& h) {
        Add(h);
        return *this;
    }
    StaticEvent& operator-=(const HandlerType& h) {
        Remove(h);
        return *this;
    }
    void Raise(Args... args) const {
        if (trace::On()) [[unlikely]]
            trace::Emit(trace::Kind::StaticEvent, name_, nullptr, args...);
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }
    std::size_t Count() const {
        return list_ ? std::count_if(list_->begin(), list_->end(),
                                     [](const HandlerType& h) { return h.alive(); })
                     : 0;
    }
    // Drops every handler.
    void Clear() { list_.reset(); }

  private:
    // An empty list to build the next one in: the one replaced last, unless a raise still holds it
    // (then a new one), so that handlers coming and going (components enabled and disabled all
    // through a drive) reuse two lists instead of allocating one per change.
    std::shared_ptr<List> Fresh() {
        std::shared_ptr<List> next = std::move(spare_);
        if (!next || next.use_count() != 1) return std::make_shared<List>();
        next->clear();
        return next;
    }
    void Replace(std::shared_ptr<List> next) {
        spare_ = std::move(list_);
        if (spare_ && spare_.use_count() == 1) spare_->clear();  // its handlers' tokens go now
        list_ = std::move(next);
    }
    std::shared_ptr<List> list_;
    std::shared_ptr<List> spare_;
    const char* name_;
};

// Identifies one run-time listener of a scene event, so that exactly that one can be removed.
struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

// A scene event: actions bound when the scene is built, then actions added at run time.
// Raising runs the bound ones first, then the run-time ones; RemoveAllListeners() drops only the
// run-time ones; RemoveListener(id) drops the one run-time listener that AddListener returned it for.
template <class... Args>
class SceneEventT {
  public:
    using Action = std::function<void(Args...)>;

    SceneEventT() = default;
    // `name` ("Button.onClick") is what the trace shows; it must outlive the event (a literal).
    explicit SceneEventT(const char* name) : name_(name) {}
    const char* name() const { return name_; }

    void AddBound(Action a) { bound_.push_back(std::move(a)); }
    ListenerId AddListener(Action a) {
        ListenerId id{++nextId_};
        runtime_.push_back(std::move(a));
        runtimeIds_.push_back(id);
        return id;
    }
    // False when the listener is not there (already removed, or dropped by RemoveAllListeners).
    bool RemoveListener(ListenerId id) {
        auto it = std::find(runtimeIds_.begin(), runtimeIds_.end(), id);
        if (it == runtimeIds_.end()) return false;
        runtime_.erase(runtime_.begin() + (it - runtimeIds_.begin()));
        runtimeIds_.erase(it);
        return true;
    }
    void RemoveAllListeners() {
        runtime_.clear();
        runtimeIds_.clear();
    }
    void ClearBound() { bound_.clear(); }
    std::size_t BoundCount() const { return bound_.size(); }
    std::size_t ListenerCount() const { return runtime_.size(); }

    void Invoke(Args... args) const { InvokeFrom(nullptr, args...); }
    // The same, naming the object whose event it is in the trace.
    void InvokeFrom(const GameObject* owner, Args... args) const {
        if (trace::On()) [[unlikely]]
            trace::Emit(trace::Kind::SceneEvent, name_, owner, args...);
        // Copies: a listener may change the lists while the event runs.
        if (bound_.empty() && runtime_.empty()) return;
        auto bound = bound_;
        auto runtime = runtime_;
        for (auto& a : bound) a(args...);
        for (auto& a : runtime) a(args...);
    }

  private:
    std::vector<Action> bound_;
    std::vector<Action> runtime_;
    std::vector<ListenerId> runtimeIds_;  // parallel to runtime_
    std::uint64_t nextId_ = 0;
    const char* name_ = "?";
};

using SceneEvent = SceneEventT<>;

}  // namespace engine
