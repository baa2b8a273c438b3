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
// Operations take at most one simple argument (bool, int, float, string, Vec3, GameObject*).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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
    enum class Arg { None, Bool, Int, Float, String, Vec3, Object };
    Arg arg = Arg::None;
    bool message = false;  // reachable by SendMessage / BroadcastMessage
    // Returns false when the argument could not be converted.
    std::function<bool(Component&, const Value&)> call;
};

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
        info_.ops[name] = OpEntry{OpEntry::Arg::None, message, [m](Component& c, const Value&) {
                                      (static_cast<C&>(c).*m)();
                                      return true;
                                  }};
    }
    template <class C, class A>
    void Op(const std::string& name, void (C::*m)(A), bool message = false) {
        info_.ops[name] =
            OpEntry{ArgKind<A>(), message, [m](Component& c, const Value& v) {
                        using T = std::remove_cvref_t<A>;
                        if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, GameObject*>) {
                            GameObject* go = nullptr;
                            if (!Convert(v, go)) return false;
                            (static_cast<C&>(c).*m)(ComponentFrom<std::remove_pointer_t<T>>(go));
                        } else {
                            T arg{};
                            if (!Convert(v, arg)) return false;
                            (static_cast<C&>(c).*m)(arg);
                        }
                        return true;
                    }};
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
