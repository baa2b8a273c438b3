#pragma once
// A local transform value of a scene object (position, rotation or scale) that tells its object when
// it is written, so that the object's cached world pose is worked out again only after a change.
// It reads like the vector or quaternion it holds; its components read but are not written one by one
// (assign the whole value): `p.x = 1` does not compile, `p = Vec3(1, p.y, p.z)` does.

#include <cstring>

#include "platform/engine/types.h"

namespace engine {

// Called by a TransformValue of `owner` after it changed (defined with the object).
void OnLocalTransformChanged(GameObject* owner);

template <class V>
class TransformValue : public V {
  public:
    TransformValue(GameObject* owner, const V& v) : V(v), owner_(owner) {}
    // A copy is a plain value that belongs to no object.
    TransformValue(const TransformValue& o) : V(static_cast<const V&>(o)) {}

    // Writing the value it holds already (bit for bit) changes nothing.
    TransformValue& operator=(const V& v) {
        if (std::memcmp(static_cast<const V*>(this), &v, sizeof(V)) == 0) return *this;
        V::operator=(v);
        OnLocalTransformChanged(owner_);
        return *this;
    }
    TransformValue& operator=(const TransformValue& o) { return *this = static_cast<const V&>(o); }
    template <class U>
    TransformValue& operator+=(const U& u) {
        V::operator+=(u);
        OnLocalTransformChanged(owner_);
        return *this;
    }
    template <class U>
    TransformValue& operator-=(const U& u) {
        V::operator-=(u);
        OnLocalTransformChanged(owner_);
        return *this;
    }
    template <class U>
    TransformValue& operator*=(const U& u) {
        V::operator*=(u);
        OnLocalTransformChanged(owner_);
        return *this;
    }
    template <class U>
    TransformValue& operator/=(const U& u) {
        V::operator/=(u);
        OnLocalTransformChanged(owner_);
        return *this;
    }
    const V& value() const { return *this; }

    // Read-only views of the components.
    const float& x = V::x;
    const float& y = V::y;
    const float& z = V::z;

  private:
    GameObject* owner_ = nullptr;
};

// A quaternion also has w.
class TransformRotation : public TransformValue<Quat> {
  public:
    using TransformValue<Quat>::TransformValue;
    using TransformValue<Quat>::operator=;
    TransformRotation(const TransformRotation& o) : TransformValue<Quat>(o) {}
    TransformRotation& operator=(const TransformRotation& o) {
        TransformValue<Quat>::operator=(o.value());
        return *this;
    }
    const float& w = Quat::w;
};

}  // namespace engine
