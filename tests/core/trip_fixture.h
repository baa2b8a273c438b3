#pragma once
// A world with fresh in-memory stores and a recording audio backend, for the trip core's tests.

#include <memory>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/save.h"
#include "testkit/testkit.h"

namespace triptest {

class StoreTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        testkit::WorldTest::SetUp();
        save::Install(save::MakeMemoryStore());
        engine::InstallSettings(engine::MakeMemorySettings());
        auto rec = std::make_unique<audio::RecordingBackend>();
        sounds = rec.get();
        audio::Install(std::move(rec));
    }
    save::SaveStore& store() { return save::Store(); }
    audio::RecordingBackend* sounds = nullptr;
};

}  // namespace triptest
