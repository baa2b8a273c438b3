#pragma once
// The operation registry: what scene data, messages, delayed calls and the console can reach by name.
//
// Each component class lists its operations once, in a static Expose():
//
//   class GameManager : public engine::Component {
//       BISKOTA_COMPONENT(GameManager, engine::Component)
//   public:
//       static void Expose(engine::Exposer& e) {
//           Super::Expose(e);
//           e.Op("StartTrip", &GameManager::StartTrip);
//           e.Message("RVCallBack", &GameManager::OnReward);   // reachable by SendMessage
//           e.Field("masukTilangArea", &GameManager::flag);
//           e.Routine("TilangProcess", &GameManager::TilangProcess);
//       }
//   };
//
// Operations take simple arguments (bool, int, float, string, Vec3, an object or one of its
// components, a prefab): scene data, messages and delayed calls pass at most one, the console any
// number.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/engine/types.h"

namespace engine {

// Converts a console or scene value to the type an operation takes; false when it cannot.
bool Convert(const Value& in, bool& out);
bool Convert(const Value& in, int& out);
bool Convert(const Value& in, float& out);
bool Convert(const Value& in, std::string& out);
bool Convert(const Value& in, Vec3& out);
bool Convert(const Value& in, GameObject*& out);

struct OpEntry {
    enum class Arg { None, Bool, Int, Float, String, Vec3, Object, Prefab };
    Arg arg = Arg::None;   // the argument of an operation taking one (None: none, or several)
    bool message = false;  // reachable by SendMessage / BroadcastMessage
    // Calls with at most one argument; false when it could not be converted (or the operation takes
    // several).
    std::function<bool(Component&, const Value&)> call;
    std::vector<Arg> params;  // every argument's kind, in order
    // Calls with one value per parameter (an object by GameObject*, a prefab by its name); false when
    // the count differs or one could not be converted.
    std::function<bool(Component&, const std::vector<Value>&)> callWith;
};

struct Prefab;

// The prefab of that name, for an operation of `c` that takes one; null when there is none.
const Prefab* FindPrefabFor(const Component& c, std::string_view name);

struct RoutineEntry {
    std::function<Routine(Component&)> start;
};

struct FieldEntry {
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&)> set;  // empty: read-only
};

struct ClassInfo {
    std::vector<std::string> names;  // most derived first, then its bases
    std::map<std::string, OpEntry, std::less<>> ops;
    std::map<std::string, RoutineEntry, std::less<>> routines;
    std::map<std::string, FieldEntry, std::less<>> fields;

    const OpEntry* FindOp(std::string_view name) const {
        auto it = ops.find(name);
        return it == ops.end() ? nullptr : &it->second;
    }
    bool Is(std::string_view className) const {
        for (auto& n : names)
            if (n == className) return true;
        return false;
    }
};

template <class A>
constexpr OpEntry::Arg ArgKind() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>)
        return OpEntry::Arg::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return OpEntry::Arg::Int;
    else if constexpr (std::is_same_v<T, float>)
        return OpEntry::Arg::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return OpEntry::Arg::String;
    else if constexpr (std::is_same_v<T, Vec3>)
        return OpEntry::Arg::Vec3;
    else if constexpr (std::is_same_v<T, const Prefab*>)
        return OpEntry::Arg::Prefab;
    else if constexpr (std::is_pointer_v<T>)
        return OpEntry::Arg::Object;
    else
        static_assert(sizeof(T) == 0, "unsupported operation argument type");
}

class Exposer {
  public:
    explicit Exposer(ClassInfo& info) : info_(info) {}

    template <class C>
    void Op(const std::string& name, void (C::*m)(), bool message = false) {
        OpEntry e;
        e.message = message;
        e.call = [m](Component& c, const Value&) {
            (static_cast<C&>(c).*m)();
            return true;
        };
        e.callWith = [m](Component& c, const std::vector<Value>& v) {
            if (!v.empty()) return false;
            (static_cast<C&>(c).*m)();
            return true;
        };
        info_.ops[name] = std::move(e);
    }
    template <class C, class A>
    void Op(const std::string& name, void (C::*m)(A), bool message = false) {
        OpEntry e;
        e.arg = ArgKind<A>();
        e.message = message;
        e.params = {ArgKind<A>()};
        e.call = [m](Component& c, const Value& v) {
            std::remove_cvref_t<A> arg{};
            if (!ConvertArg(c, v, arg)) return false;
            (static_cast<C&>(c).*m)(arg);
            return true;
        };
        e.callWith = [call = e.call](Component& c, const std::vector<Value>& v) {
            return v.size() == 1 && call(c, v[0]);
        };
        info_.ops[name] = std::move(e);
    }
    // An operation of several arguments, for the console and tools (scene data and messages pass one).
    template <class C, class A, class B, class... More>
    void Op(const std::string& name, void (C::*m)(A, B, More...)) {
        OpEntry e;
        e.arg = OpEntry::Arg::None;
        e.params = {ArgKind<A>(), ArgKind<B>(), ArgKind<More>()...};
        e.call = [](Component&, const Value&) { return false; };
        e.callWith = [m](Component& c, const std::vector<Value>& v) {
            return CallWith<C, A, B, More...>(c, m, v, std::index_sequence_for<A, B, More...>{});
        };
        info_.ops[name] = std::move(e);
    }
    template <class M>
    void Message(const std::string& name, M m) {
        Op(name, m, true);
    }

    template <class C>
    void Routine(const std::string& name, engine::Routine (C::*m)()) {
        info_.routines[name] = RoutineEntry{[m](Component& c) { return (static_cast<C&>(c).*m)(); }};
    }

    template <class C, class T>
    void Field(const std::string& name, T C::*member, bool writable = true) {
        FieldEntry f;
        f.get = [member](const Component& c) -> Value {
            const T& v = static_cast<const C&>(c).*member;
            if constexpr (std::is_enum_v<T>)
                return static_cast<int>(v);
            else if constexpr (std::is_same_v<T, double>)
                return static_cast<float>(v);
            else
                return Value{v};
        };
        if (writable)
            f.set = [member](Component& c, const Value& v) {
                if constexpr (std::is_enum_v<T>) {
                    int i = 0;
                    if (!Convert(v, i)) return false;
                    static_cast<C&>(c).*member = static_cast<T>(i);
                } else if constexpr (std::is_same_v<T, double>) {
                    float x = 0;
                    if (!Convert(v, x)) return false;
                    static_cast<C&>(c).*member = x;
                } else {
                    T x{};
                    if (!Convert(v, x)) return false;
                    static_cast<C&>(c).*member = x;
                }
                return true;
            };
        info_.fields[name] = std::move(f);
    }

    // A computed field: getter and optional setter.
    template <class C, class T>
    void Property(const std::string& name, std::function<T(const C&)> get,
                  std::function<void(C&, T)> set = nullptr) {
        FieldEntry f;
        f.get = [get](const Component& c) -> Value { return Value{get(static_cast<const C&>(c))}; };
        if (set)
            f.set = [set](Component& c, const Value& v) {
                T x{};
                if (!Convert(v, x)) return false;
                set(static_cast<C&>(c), x);
                return true;
            };
        info_.fields[name] = std::move(f);
    }

  private:
    template <class T>
    static T* ComponentFrom(GameObject* go);

    // A value as the parameter's type: components from their object, prefabs from their name.
    template <class T>
    static bool ConvertArg(const Component& c, const Value& v, T& out) {
        if constexpr (std::is_same_v<T, const Prefab*>) {
            std::string name;
            if (!std::holds_alternative<std::string>(v) || !Convert(v, name)) return false;
            out = FindPrefabFor(c, name);
            return out != nullptr;
        } else if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, GameObject*>) {
            GameObject* go = nullptr;
            if (!Convert(v, go)) return false;
            out = ComponentFrom<std::remove_pointer_t<T>>(go);
            return true;
        } else {
            return Convert(v, out);
        }
    }
    template <class C, class... Params, class M, std::size_t... I>
    static bool CallWith(Component& c, M m, const std::vector<Value>& v, std::index_sequence<I...>) {
        if (v.size() != sizeof...(Params)) return false;
        std::tuple<std::remove_cvref_t<Params>...> args;
        if (!(ConvertArg(c, v[I], std::get<I>(args)) && ...)) return false;
        (static_cast<C&>(c).*m)(std::get<I>(args)...);
        return true;
    }

    ClassInfo& info_;
};

template <class T>
const ClassInfo& ClassInfoOf() {
    static const ClassInfo info = [] {
        ClassInfo i;
        T::CollectNames(i.names);
        Exposer e(i);
        T::Expose(e);
        return i;
    }();
    return info;
}

}  // namespace engine

// Declares a component class: its name for the registry and its base (`Super`).
#define BISKOTA_COMPONENT(T, Base)                          \
  public:                                                   \
    static constexpr const char* kTypeName = #T;            \
    using Super = Base;                                     \
    static void CollectNames(std::vector<std::string>& v) { \
        v.push_back(#T);                                    \
        Base::CollectNames(v);                              \
    }                                                       \
    const ::engine::ClassInfo& Info() const override {      \
        return ::engine::ClassInfoOf<T>();                  \
    }                                                       \
                                                            \
  private:
