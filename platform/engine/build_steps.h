#pragma once
// Work done a piece at a time: a coroutine that builds (part of) a scene and pauses with
// `co_yield engine::Pause{}` wherever the work may stop until the next frame. The world runs one
// piece per frame for a scene added in the background, and every piece at once otherwise. Where a
// build pauses is part of the build itself (never a clock), so the same scene always takes the same
// frames.

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct Pause {};

class BuildSteps {
  public:
    struct promise_type {
        std::exception_ptr error;
        BuildSteps get_return_object() {
            return BuildSteps(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Pause) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    BuildSteps() = default;
    BuildSteps(BuildSteps&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    BuildSteps& operator=(BuildSteps&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    BuildSteps(const BuildSteps&) = delete;
    BuildSteps& operator=(const BuildSteps&) = delete;
    ~BuildSteps() { Reset(); }

    // Runs the next piece; true while pieces are left. An exception thrown by a piece comes out here.
    bool Next() {
        if (done()) return false;
        h_.resume();
        if (h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, {}));
        return !h_.done();
    }
    // Runs every piece that is left.
    void RunToEnd() {
        while (Next()) {
        }
    }
    bool done() const { return !h_ || h_.done(); }

  private:
    explicit BuildSteps(std::coroutine_handle<promise_type> h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

}  // namespace engine
