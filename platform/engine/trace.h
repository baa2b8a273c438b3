#pragma once
// The trace of what the game raises: static events, scene events and messages by name. A tool (the
// console's `trace`) installs one sink; while none is installed a raise costs one branch.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/types.h"

namespace engine {
class Component;
}

namespace engine::trace {

enum class Kind { StaticEvent, SceneEvent, Message };

struct Record {
    Kind kind = Kind::StaticEvent;
    std::string_view name;               // "SkyManager.OnNight", a message's name
    const GameObject* target = nullptr;  // a message's object
    const Value* args = nullptr;
    std::size_t argCount = 0;
};

using Sink = void (*)(void* user, const Record& record);

struct Installed {
    Sink sink = nullptr;
    void* user = nullptr;
};
inline Installed gInstalled;

inline bool On() {
    return gInstalled.sink != nullptr;
}
// One sink at a time; null turns the trace off.
inline void Install(Sink sink, void* user) {
    gInstalled = {sink, user};
}

// An argument as the trace shows it: the simple types as values, others by their kind.
template <class T>
Value ToTraceValue(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Value>)
        return v;
    else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> || std::is_same_v<U, float> ||
                       std::is_same_v<U, std::string> || std::is_same_v<U, Vec3>)
        return v;
    else if constexpr (std::is_same_v<U, Vec2>)
        return Vec3(v.x, v.y, 0);
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>)
        return static_cast<int>(v);
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<float>(v);
    else if constexpr (std::is_convertible_v<const U&, std::string_view>)
        return std::string(std::string_view(v));
    else if constexpr (std::is_convertible_v<U, const GameObject*>)
        return const_cast<GameObject*>(static_cast<const GameObject*>(v));
    else
        return std::string("?");
}

// Hands one raise to the sink (call only while On()).
template <class... Args>
void Emit(Kind kind, std::string_view name, const GameObject* target, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        gInstalled.sink(gInstalled.user, Record{kind, name, target, nullptr, 0});
    } else {
        const Value values[] = {ToTraceValue(args)...};
        gInstalled.sink(gInstalled.user, Record{kind, name, target, values, sizeof...(Args)});
    }
}

}  // namespace engine::trace
