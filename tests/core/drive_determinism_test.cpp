// Same seed, same drive: the test road as the game assembles it (bus, trip hub, HUD, seated
// passengers), driven twice from the HUD's pedals and steering buttons at 60 frames per second,
// puts the bus bit for bit in the same places.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "content/scenes.h"
#include "content/test_road/test_road_scene.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "platform/audio.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "testkit/testkit.h"

namespace {

struct Trace {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Quat> rotations;
};

constexpr int kFramesPerSecond = 60;
constexpr int kSeconds = 20;

Trace DriveTestRoad(std::uint64_t seed) {
    testkit::ResetAll();
    audio::Install(std::make_unique<audio::RecordingBackend>());
    save::Store().Save(EasySaveManager::LAST_PASSENGER, 6);  // the pool's draws use the world's generator
    save::Store().Save(EasySaveManager::LAST_POS, engine::Vec3{0, 0, 5});
    Trace trace;
    {
        engine::World w(seed);
        content::RegisterScenes(w);
        w.LoadSceneNow(content::kTestRoadScene);
        BusElementAssistant::ContinueLastSession();
        vehicle::CarController* car = BusElementAssistant::Vehicle();
        car->StartEngine();
        for (int frame = 0; frame < kSeconds * kFramesPerSecond; ++frame) {
            const float t = static_cast<float>(frame) / kFramesPerSecond;
            car->gasPedal->pressed = t > 1.5f && t < 15 && car->speed < 40;
            car->steerLeftButton->pressed = t > 6 && t < 7;
            car->steerRightButton->pressed = t > 8 && t < 9;
            car->brakePedal->pressed = t > 15;
            w.Step(1.0f / kFramesPerSecond);
            if (frame % kFramesPerSecond == kFramesPerSecond - 1) {
                trace.positions.push_back(car->go().position());
                trace.rotations.push_back(car->go().rotation());
            }
        }
        EXPECT_EQ(BusElementAssistant::TotalPassenger(), 6);
    }
    engine::ResetStatics();
    return trace;
}

TEST(DriveDeterminism, SameSeedSameDriveOnTheTestRoad) {
    const Trace a = DriveTestRoad(2024);
    const Trace b = DriveTestRoad(2024);
    ASSERT_EQ(a.positions.size(), static_cast<std::size_t>(kSeconds));
    ASSERT_EQ(b.positions.size(), a.positions.size());
    EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(engine::Vec3)),
              0);
    EXPECT_EQ(std::memcmp(a.rotations.data(), b.rotations.data(), a.rotations.size() * sizeof(engine::Quat)),
              0);
    // It did drive, turn and stop.
    EXPECT_GT(a.positions.back().z - a.positions.front().z, 50);
    EXPECT_GT(std::abs(a.positions.back().x - a.positions.front().x), 0.5f);
    EXPECT_LT(std::abs(a.positions[kSeconds - 1].z - a.positions[kSeconds - 2].z), 0.1f);
}

}  // namespace
