// In a built city the camera behind the bus stays out of the buildings.

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes.h"
#include "platform/vehicle.h"
#include "testkit/testkit.h"

namespace {

class CityCameraTest : public testkit::WorldTest {};

// The bus backs up to each of a few buildings near the spawn point, its rear 3 m from the front wall:
// the behind view (14 m back) would stand inside the building; the camera is pulled out of it.
TEST_F(CityCameraTest, TheBehindViewIsPulledOutOfTheBuildingsBehindTheBus) {
    content::RegisterScenes(world());
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    Frames(15);
    engine::GameObject* busObj = world().FindWithTag("Player");
    ASSERT_NE(busObj, nullptr);
    auto* car = busObj->GetComponent<vehicle::CarController>();
    auto* cam = vehicle::VehicleCamera::Instance.get();
    ASSERT_NE(cam, nullptr);
    const std::uint32_t buildings = 1u << 12;
    int tried = 0;
    for (engine::BoxCollider* box : world().FindObjectsOfType<engine::BoxCollider>()) {
        if (box->go().layer != 12 || tried >= 5) continue;
        engine::GameObject& b = box->go();
        const engine::Vec3 front = b.rotation() * engine::kForward;  // the front faces the road
        const float halfDepth = box->size().z * 0.5f;
        const engine::Vec3 base = b.position() + front * (halfDepth + 9.0f);
        // Facing away from the building.
        car->Teleport(base, b.rotation());
        cam->ResetCamera();
        Frames(3);
        const engine::Vec3 p = cam->go().position();
        EXPECT_FALSE(engine::Physics::CheckSphere(world(), p, 0.1f, buildings))
            << "camera inside a building at " << p.x << ", " << p.y << ", " << p.z;
        ++tried;
    }
    EXPECT_EQ(tried, 5);
}

}  // namespace
