#pragma once
// Every piece of static state (live-instance references, static events, class-level flags) registers
// one reset hook here, so a test fixture can return the whole game to its initial state.

#include <cstddef>
#include <functional>

#include "platform/engine/life.h"

namespace engine {

// Registers a hook; returns a dummy so it can initialise a static: `static inline bool r = OnReset(...)`.
bool OnReset(std::function<void()> hook);
// Runs every registered hook, in registration order.
void ResetStatics();

// A static reference to the one live instance of a manager (`Instance` / `_Instance`). It holds the
// instance's life token, like Ref<T>: once the instance is destroyed it reads as null everywhere,
// whether or not anyone cleared it. ResetStatics() clears it too.
template <class T>
class StaticRef {
  public:
    StaticRef() {
        OnReset([this] { ref_ = nullptr; });
    }
    StaticRef(const StaticRef&) = delete;
    StaticRef& operator=(T* p) {
        ref_ = Ref<T>(p);
        return *this;
    }
    StaticRef& operator=(std::nullptr_t) {
        ref_ = nullptr;
        return *this;
    }
    T* operator->() const { return ref_.get(); }
    T& operator*() const { return *ref_.get(); }
    operator T*() const { return ref_.get(); }
    T* get() const { return ref_.get(); }
    explicit operator bool() const { return ref_.get() != nullptr; }

  private:
    Ref<T> ref_;
};

// A class-level value with a default, put back by ResetStatics().
template <class T>
class StaticValue {
  public:
    explicit StaticValue(T initial = T{}) : initial_(initial), value_(initial) {
        OnReset([this] { value_ = initial_; });
    }
    StaticValue(const StaticValue&) = delete;
    StaticValue& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }

  private:
    T initial_;
    T value_;
};

}  // namespace engine
