#pragma once
// Values of a few types under string keys, as the in-memory stores keep them: a value read as
// another type than it was stored with, or a non-finite number, reads as absent.

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// False for a NaN or infinite float or a vector or rotation holding one: stores read those as absent.
template <class T>
bool IsFiniteValue(const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(v);
    } else if constexpr (requires {
                             v.x;
                             v.y;
                             v.z;
                         }) {
        bool finite = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        if constexpr (requires { v.w; }) finite = finite && std::isfinite(v.w);
        return finite;
    } else {
        return true;
    }
}

template <class... Types>
class TypedMap {
  public:
    template <class T>
    void Put(std::string_view key, T&& v) {
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second = std::forward<T>(v);
        } else {
            entries_.emplace(std::string(key), std::forward<T>(v));
        }
    }
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        if (auto* v = std::get_if<T>(&it->second); v && IsFiniteValue(*v)) return *v;
        return std::nullopt;
    }
    bool Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [k, v] : entries_) keys.push_back(k);
        return keys;
    }
    void Erase(std::string_view key) {
        if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    }
    void Clear() { entries_.clear(); }

  private:
    std::map<std::string, std::variant<Types...>, std::less<>> entries_;
};

}  // namespace engine
