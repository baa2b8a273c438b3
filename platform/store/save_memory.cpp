// The in-memory save store and the process-wide store slot.

#include <exception>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/static_state.h"
#include "platform/engine/typed_map.h"
#include "platform/save.h"

namespace save {

namespace {

using Entries = engine::TypedMap<bool, int, float, std::string, Vec3, Quat>;

// Keeps values as they were saved; a transaction level is a snapshot to go back to.
class MemoryStore final : public SaveStore {
  public:
    bool Exists(std::string_view key) override { return entries_.Has(key); }
    std::vector<std::string> Keys() override { return entries_.Keys(); }
    void Delete(std::string_view key) override { entries_.Erase(key); }
    void DeleteAll() override { entries_.Clear(); }

    void Save(std::string_view key, bool v) override { entries_.Put(key, v); }
    void Save(std::string_view key, int v) override { entries_.Put(key, v); }
    void Save(std::string_view key, float v) override { entries_.Put(key, v); }
    // The map needs its own copy, because the caller's characters may be gone after the call.
    void Save(std::string_view key, std::string_view v) override { entries_.Put(key, std::string(v)); }
    void Save(std::string_view key, const Vec3& v) override { entries_.Put(key, v); }
    void Save(std::string_view key, const Quat& v) override { entries_.Put(key, v); }

    std::optional<bool> LoadBool(std::string_view key) override { return entries_.Get<bool>(key); }
    std::optional<int> LoadInt(std::string_view key) override { return entries_.Get<int>(key); }
    std::optional<float> LoadFloat(std::string_view key) override { return entries_.Get<float>(key); }
    std::optional<std::string> LoadString(std::string_view key) override {
        return entries_.Get<std::string>(key);
    }
    std::optional<Vec3> LoadVec3(std::string_view key) override { return entries_.Get<Vec3>(key); }
    std::optional<Quat> LoadQuat(std::string_view key) override { return entries_.Get<Quat>(key); }

    // Copies every entry, so a level costs time and memory in proportion to the whole store.
    void Begin() override { levels_.push_back(entries_); }
    // Drops the innermost snapshot and leaves the entries as they are. An outer level can still
    // undo them: after Begin, Save a=1, Begin, Save a=2, Commit, Rollback, the store is back to
    // what it held before the first Begin.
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
        // Restores everything changed since the matching Begin, including deleted keys and a
        // DeleteAll. The snapshot is moved out first, since pop_back destroys it.
        entries_ = std::move(levels_.back());
        levels_.pop_back();
    }

  private:
    Entries entries_;
    std::vector<Entries> levels_;
};

// A function-local static is built on first use, so the slot works even when other static
// initialisers reach it early.
std::unique_ptr<SaveStore>& Slot() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

// Runs the registration during static initialisation. After a reset the slot is empty, and the
// next Store() call starts with a new, empty memory store.
const bool kResetHook = engine::OnReset([] { Slot().reset(); });

}  // namespace

std::unique_ptr<SaveStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

// Never returns a null store: an empty slot is filled on demand. The reference stays good only
// until the next Install or reset, which destroys the store behind it.
SaveStore& Store() {
    auto& store = Slot();
    if (!store) store = MakeMemoryStore();
    return *store;
}

// Destroys the store installed before. Passing null empties the slot, so the next Store() call
// creates a memory store.
void Install(std::unique_ptr<SaveStore> store) {
    Slot() = std::move(store);
}

// Rolls back only when more exceptions are in flight than `exceptions_` holds. Comparing counts
// instead of testing for any exception lets a batch used during unwinding still commit: with 1
// recorded and 1 in flight, it commits.
Batch::~Batch() {
    if (std::uncaught_exceptions() > exceptions_) {
        s_.Rollback();
    } else {
        s_.Commit();
    }
}

}  // namespace save
