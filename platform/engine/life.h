#pragma once
// The life token an object or component shares with the references to it, and the weak reference
// built on it. Static references and static-event handlers hold the same token.

#include <concepts>
#include <cstddef>
#include <memory>

namespace engine {

// Shared by an object or component and the weak references to it; cleared when it is destroyed.
struct LifeToken {
    bool alive = true;
};

// Whether T carries a life token (objects and components do).
template <class T>
concept HasLifeToken = requires(const T& t) {
    { t.lifeToken() } -> std::convertible_to<const std::shared_ptr<LifeToken>&>;
};

// A weak reference that knows whether its target still exists (a destroyed target reads as null).
// A target without a life token (a plain object) is held as a plain pointer.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if constexpr (HasLifeToken<T>)
            if (p) life_ = p->lifeToken();
    }
    T* get() const { return !life_ || life_->alive ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    T* p_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
