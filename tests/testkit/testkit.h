#pragma once
// Shared fixtures: every test starts from fresh static state, fresh in-memory stores and a new world.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine.h"

namespace testkit {

// Resets all static state and installs in-memory save and settings stores.
void ResetAll();

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    engine::World& world() { return *world_; }
    // Runs `n` frames of 1/60 s.
    void Frames(int n, float dt = 1.0f / 60.0f);
    // A flat square of ground at height 0, `half` metres each way from the origin.
    void FlatGround(float half = 3000);
    std::unique_ptr<engine::World> world_;
};

// A fresh, empty folder under the system temp folder, removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testkit
