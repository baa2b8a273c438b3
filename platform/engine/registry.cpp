/*
 * Converts a Value, a variant, to a requested C++ type. Each Convert overload tries the
 * alternatives it accepts, writes out and returns true; otherwise it returns false and leaves out
 * unchanged, so a caller's default survives. FindPrefabFor instead looks a name up in the world of
 * a component's object.
 */
#include "platform/engine/registry.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace engine {

bool Convert(const Value& in, bool& out) {
    // The comma makes the result true even when the stored bool is false.
    if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
    if (auto* i = std::get_if<int>(&in)) return out = *i != 0, true;
    if (auto* s = std::get_if<std::string>(&in)) {
        if (*s == "true" || *s == "1") return out = true, true;
        if (*s == "false" || *s == "0") return out = false, true;
    }
    return false;
}

bool Convert(const Value& in, int& out) {
    if (auto* i = std::get_if<int>(&in)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
    if (auto* s = std::get_if<std::string>(&in)) {
        char* end = nullptr;
        // strtol never resets errno, so an old ERANGE would reject good text.
        errno = 0;
        long v = std::strtol(s->c_str(), &end, 10);
        // "12x" fails because end stops at the x; the range test matters where long is wider than
        // int.
        if (!s->empty() && end && *end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX)
            return out = static_cast<int>(v), true;
    }
    return false;
}

// Non-finite numbers are refused: they pass every range check.
bool Convert(const Value& in, float& out) {
    if (auto* f = std::get_if<float>(&in)) {
        if (!std::isfinite(*f)) return false;
        return out = *f, true;
    }
    if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
    if (auto* s = std::get_if<std::string>(&in)) {
        char* end = nullptr;
        float v = std::strtof(s->c_str(), &end);
        // "1e99" overflows to infinity and is refused here, as is "nan".
        if (!s->empty() && end && *end == '\0' && std::isfinite(v)) return out = v, true;
    }
    return false;
}

bool Convert(const Value& in, std::string& out) {
    if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
    if (std::holds_alternative<std::monostate>(in)) return false;
    out = ToString(in);
    return true;
}

bool Convert(const Value& in, Vec3& out) {
    if (auto* v = std::get_if<Vec3>(&in)) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return false;
        return out = *v, true;
    }
    return false;
}

bool Convert(const Value& in, GameObject*& out) {
    if (auto* o = std::get_if<GameObject*>(&in)) return out = *o, true;
    // An empty Value succeeds as a null object, whereas the other overloads refuse it.
    if (std::holds_alternative<std::monostate>(in)) return out = nullptr, true;
    return false;
}

const Prefab* FindPrefabFor(const Component& c, std::string_view name) {
    return c.gameObject() ? c.gameObject()->world().FindPrefab(name) : nullptr;
}

}  // namespace engine
