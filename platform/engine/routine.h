#pragma once
// Timed routines: C++20 coroutines run by the world's scheduler.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(3);   // scaled time
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([&] { return ready; });
//       co_await OtherRoutine();              // runs the other routine to its end first
//   }
//   StartCoroutine(Blink());
//
// A routine belongs to a component: it stops when the component is destroyed or its object is
// deactivated in the hierarchy (disabling the component alone does not stop it).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : std::uint8_t {
    None,
    Seconds,
    RealSeconds,
    Frame,
    EndOfFrame,
    FixedUpdate,
    Until,
    While
};

// What the innermost running coroutine of one top-level routine is waiting for.
struct RoutineState {
    std::coroutine_handle<> leaf;  // the coroutine to resume
    WaitKind kind = WaitKind::None;
    double until = 0;            // time to reach (Seconds / RealSeconds)
    std::uint64_t frame = 0;     // frame on which the wait began (Frame)
    std::function<bool()> pred;  // Until / While
    bool done = false;
    std::exception_ptr error;
};

// Hooks into the scheduler that owns the running routine; set by the world.
struct RoutineClock {
    virtual ~RoutineClock() = default;
    virtual double Now() const = 0;
    virtual double RealNow() const = 0;
    virtual std::uint64_t Frame() const = 0;
};
RoutineClock* CurrentRoutineClock();

class Routine {
  public:
    struct promise_type {
        RoutineState* root = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    if (p.root) p.root->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.root) p.root->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (root) root->error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine inside another runs it to its end before the outer one goes on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
        auto& inner = h_.promise();
        inner.root = outer.promise().root;
        inner.continuation = outer;
        if (inner.root) {
            inner.root->leaf = h_;
            inner.root->kind = WaitKind::None;
        }
        return h_;
    }
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

namespace detail {
template <class P>
RoutineState& RootOf(std::coroutine_handle<P> h) {
    return *h.promise().root;
}
}  // namespace detail

namespace detail {
// A wait until a point of scaled (Seconds) or unscaled (RealSeconds) time.
template <WaitKind Kind>
struct TimedWait {
    explicit TimedWait(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto& r = RootOf(h);
        r.leaf = h;
        r.kind = Kind;
        const RoutineClock* clock = CurrentRoutineClock();
        r.until = (Kind == WaitKind::RealSeconds ? clock->RealNow() : clock->Now()) + seconds;
    }
    void await_resume() const noexcept {}
};

// A wait on a condition, checked from the next frame on.
template <WaitKind Kind>
struct ConditionWait {
    explicit ConditionWait(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& r = RootOf(h);
        r.leaf = h;
        r.kind = Kind;
        r.frame = CurrentRoutineClock()->Frame();
        r.pred = std::move(pred);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

using WaitForSeconds = detail::TimedWait<WaitKind::Seconds>;
using WaitForSecondsRealtime = detail::TimedWait<WaitKind::RealSeconds>;
// Resumes in the first routine phase in which the condition holds (checked from the next frame on).
using WaitUntil = detail::ConditionWait<WaitKind::Until>;
using WaitWhile = detail::ConditionWait<WaitKind::While>;

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto& r = detail::RootOf(h);
        r.leaf = h;
        r.kind = WaitKind::Frame;
        r.frame = CurrentRoutineClock()->Frame();
    }
    void await_resume() const noexcept {}
};

// Resumes after the frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto& r = detail::RootOf(h);
        r.leaf = h;
        r.kind = WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto& r = detail::RootOf(h);
        r.leaf = h;
        r.kind = WaitKind::FixedUpdate;
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine so that it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
