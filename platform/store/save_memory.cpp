// The in-memory save store and the process-wide store slot.

#include <exception>
#include <map>
#include <variant>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/static_state.h"
#include "platform/save.h"

namespace save {

namespace {

using Value = std::variant<bool, int, float, std::string, Vec3, Quat>;
using Entries = std::map<std::string, Value, std::less<>>;

// Keeps values as they were saved; a transaction level is a snapshot to go back to.
class MemoryStore final : public SaveStore {
  public:
    bool Exists(std::string_view key) override { return entries_.find(key) != entries_.end(); }
    void Delete(std::string_view key) override {
        if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    }
    void DeleteAll() override { entries_.clear(); }

    void Save(std::string_view key, bool v) override { Put(key, v); }
    void Save(std::string_view key, int v) override { Put(key, v); }
    void Save(std::string_view key, float v) override { Put(key, v); }
    void Save(std::string_view key, std::string_view v) override { Put(key, std::string(v)); }
    void Save(std::string_view key, const Vec3& v) override { Put(key, v); }
    void Save(std::string_view key, const Quat& v) override { Put(key, v); }

    std::optional<bool> LoadBool(std::string_view key) override { return Get<bool>(key); }
    std::optional<int> LoadInt(std::string_view key) override { return Get<int>(key); }
    std::optional<float> LoadFloat(std::string_view key) override { return Get<float>(key); }
    std::optional<std::string> LoadString(std::string_view key) override { return Get<std::string>(key); }
    std::optional<Vec3> LoadVec3(std::string_view key) override { return Get<Vec3>(key); }
    std::optional<Quat> LoadQuat(std::string_view key) override { return Get<Quat>(key); }

    void Begin() override { levels_.push_back(entries_); }
    void Commit() override {
        if (levels_.empty()) {
            engine::log::Warn("save store: commit without a transaction");
            return;
        }
        levels_.pop_back();
    }
    void Rollback() override {
        if (levels_.empty()) {
            engine::log::Warn("save store: rollback without a transaction");
            return;
        }
        entries_ = std::move(levels_.back());
        levels_.pop_back();
    }

  private:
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

    Entries entries_;
    std::vector<Entries> levels_;
};

std::unique_ptr<SaveStore>& Slot() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

const bool kResetHook = engine::OnReset([] { Slot().reset(); });

}  // namespace

std::unique_ptr<SaveStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

SaveStore& Store() {
    auto& store = Slot();
    if (!store) store = MakeMemoryStore();
    return *store;
}

void Install(std::unique_ptr<SaveStore> store) {
    Slot() = std::move(store);
}

Batch::~Batch() {
    if (std::uncaught_exceptions() > exceptions_) {
        s_.Rollback();
    } else {
        s_.Commit();
    }
}

}  // namespace save
