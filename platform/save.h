#pragma once
// The save store: typed values (bool, int, float, string, 3D vector, rotation) under string keys.
// A value read with another type than it was saved with reads as absent. Several saves can share
// one transaction (a checkpoint), so that they land together or not at all.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/types.h"

namespace save {

using engine::Quat;
using engine::Vec3;

class SaveStore {
  public:
    virtual ~SaveStore() = default;

    virtual bool Exists(std::string_view key) = 0;
    // Every key that holds a value, sorted (for tools; not for the game's own logic).
    virtual std::vector<std::string> Keys() = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    virtual void Save(std::string_view key, bool v) = 0;
    virtual void Save(std::string_view key, int v) = 0;
    virtual void Save(std::string_view key, float v) = 0;
    virtual void Save(std::string_view key, std::string_view v) = 0;
    void Save(std::string_view key, const char* v) { Save(key, std::string_view(v)); }
    void Save(std::string_view key, const std::string& v) { Save(key, std::string_view(v)); }
    virtual void Save(std::string_view key, const Vec3& v) = 0;
    virtual void Save(std::string_view key, const Quat& v) = 0;

    virtual std::optional<bool> LoadBool(std::string_view key) = 0;
    virtual std::optional<int> LoadInt(std::string_view key) = 0;
    virtual std::optional<float> LoadFloat(std::string_view key) = 0;
    virtual std::optional<std::string> LoadString(std::string_view key) = 0;
    virtual std::optional<Vec3> LoadVec3(std::string_view key) = 0;
    virtual std::optional<Quat> LoadQuat(std::string_view key) = 0;

    // Load with a default for an absent (or differently typed) value.
    template <class T>
    T Load(std::string_view key, const T& def);

    // Saves between Begin and Commit land in one transaction; nesting is counted.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// Runs a block of saves in one transaction (commit on scope exit, rollback on exception).
class Batch {
  public:
    explicit Batch(SaveStore& s) : s_(s) { s_.Begin(); }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    SaveStore& s_;
    int exceptions_ = std::uncaught_exceptions();
};

// The process-wide save store. Until one is installed, a fresh in-memory store is used.
SaveStore& Store();
void Install(std::unique_ptr<SaveStore> store);
std::unique_ptr<SaveStore> MakeMemoryStore();

template <>
inline bool SaveStore::Load<bool>(std::string_view k, const bool& d) {
    return LoadBool(k).value_or(d);
}
template <>
inline int SaveStore::Load<int>(std::string_view k, const int& d) {
    return LoadInt(k).value_or(d);
}
template <>
inline float SaveStore::Load<float>(std::string_view k, const float& d) {
    return LoadFloat(k).value_or(d);
}
template <>
inline std::string SaveStore::Load<std::string>(std::string_view k, const std::string& d) {
    return LoadString(k).value_or(d);
}
template <>
inline Vec3 SaveStore::Load<Vec3>(std::string_view k, const Vec3& d) {
    return LoadVec3(k).value_or(d);
}
template <>
inline Quat SaveStore::Load<Quat>(std::string_view k, const Quat& d) {
    return LoadQuat(k).value_or(d);
}

}  // namespace save
