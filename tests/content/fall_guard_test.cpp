// A bus that falls below the world is put back on the road; the test street cannot be left.

#include "core/fall_guard.h"

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "content/testdrive/testdrive_scene.h"
#include "core/check_point.h"
#include "platform/vehicle.h"
#include "testkit/testkit.h"

namespace {

class FallGuardTest : public testkit::WorldTest {
  protected:
    vehicle::CarController* Bus() {
        engine::GameObject* bus = world().FindWithTag("Player");
        return bus ? bus->GetComponent<vehicle::CarController>() : nullptr;
    }
};

TEST_F(FallGuardTest, ABusOffTheTestRoadIsPutBackAtItsSpawnAndThenAtTheLastCheckpoint) {
    content::RegisterScenes(world());
    ASSERT_TRUE(world().LoadSceneNow("TestRoad"));
    Frames(30);
    vehicle::CarController* car = Bus();
    ASSERT_NE(car, nullptr);
    FallGuard* guard = FallGuard::Instance;
    ASSERT_NE(guard, nullptr);

    car->Teleport({100, 0, 100}, engine::Quat{1, 0, 0, 0});  // beside the road, over nothing
    Frames(240);
    EXPECT_EQ(guard->putBackCount(), 1);
    EXPECT_LT(glm::distance(car->go().position(), engine::Vec3(0)), 1.0f);  // the spawn point

    // Past a checkpoint, a fall puts it back there.
    CheckPoint* checkpoint = world().FindObjectOfType<CheckPoint>();
    ASSERT_NE(checkpoint, nullptr);
    car->Teleport({0, 0, 250}, engine::Quat{1, 0, 0, 0});
    checkpoint->SaveTrip();
    car->Teleport({-100, 0, 300}, engine::Quat{1, 0, 0, 0});
    Frames(240);
    EXPECT_EQ(guard->putBackCount(), 2);
    EXPECT_LT(glm::distance(car->go().position(), engine::Vec3(0, 0, 250)), 1.0f);
    Frames(60);
    EXPECT_GT(car->go().position().y, -1.0f);  // standing on the road
}

TEST_F(FallGuardTest, FullThrottleDownTheTestStreetEndsAtItsBarrier) {
    world().RegisterScene("TestDrive", content::BuildTestDriveScene);
    ASSERT_TRUE(world().LoadSceneNow("TestDrive"));
    Frames(30);
    vehicle::CarController* car = Bus();
    ASSERT_NE(car, nullptr);
    car->StartEngine();
    world().input().SetAxis("Vertical", 1);
    float lowest = 0;
    for (int i = 0; i < 60 * 45; ++i) {
        Frames(1);
        lowest = std::min(lowest, car->go().position().y);
    }
    EXPECT_GT(lowest, -1.0f);
    EXPECT_GT(car->go().position().z, 400.0f);  // it drove the length of the street
    EXPECT_LT(car->go().position().z, 460.0f);
    EXPECT_EQ(FallGuard::Instance->putBackCount(), 0);
}

}  // namespace
