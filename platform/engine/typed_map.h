#pragma once
// Values of a few types under string keys, as the in-memory stores keep them: a value read as
// another type than it was stored with reads as absent.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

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
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }
    bool Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    void Erase(std::string_view key) {
        if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    }
    void Clear() { entries_.clear(); }

  private:
    std::map<std::string, std::variant<Types...>, std::less<>> entries_;
};

}  // namespace engine
