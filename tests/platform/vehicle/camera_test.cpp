// The camera rig: view slots and their events, reset behind the vehicle, smooth following that
// stays out of buildings, and the cab look that turns only while the free screen area is touched.

#include <gtest/gtest.h>

#include "bus_kit.h"
#include "testkit/testkit.h"

using namespace vehicle_test;
using vehicle::VehicleCamera;

namespace {

// The world holds a settled bus and a camera with a cab anchor, a door anchor and one fixed view,
// which makes 4 the highest mode. Tests switch views and then run a frame, because the camera
// takes its place during the frame update.
class CameraRig : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground(world());
        car = SpawnBus(world());
        auto* cab = world().CreateObject("CabEye", &car->go());
        cab->localPosition = {-0.7f, 2.4f, 5.2f};
        auto* door = world().CreateObject("DoorView", &car->go());
        door->localPosition = {-4, 2, 3};
        fixed = world().CreateObject("FixedCam");
        fixed->SetPosition({20, 10, 0});
        cam = world().CreateObject("Camera")->AddComponent<VehicleCamera>();
        cam->target = car;
        cam->cabAnchor = cab;
        cam->doorAnchor = door;
        cam->fixedViews = {fixed};
        // The camera events are static while the handlers point at this fixture, so the fixture
        // has to be alive whenever a test switches slots.
        VehicleCamera::OnCabinCamera += engine::Handler<>::Bind<&CameraRig::Cabin>(this);
        VehicleCamera::OnTopCamera += engine::Handler<>::Bind<&CameraRig::Top>(this);
        // These frames let the bus sink onto its springs and the camera come to rest, so that
        // later measurements start from a steady pose.
        Frames(30);
    }
    void Cabin() { ++cabinEvents; }
    void Top() { ++topEvents; }
    // Where the camera sits in the vehicle's frame.
    Vec3 CameraInCarFrame() const { return car->go().InverseTransformPoint(cam->go().position()); }

    vehicle::CarController* car = nullptr;
    VehicleCamera* cam = nullptr;
    engine::GameObject* fixed = nullptr;
    int cabinEvents = 0, topEvents = 0;
};

TEST_F(CameraRig, SlotsRaiseTheCabinOrTheTopEvent) {
    EXPECT_EQ(VehicleCamera::Instance.get(), cam);
    struct Case {
        int slot;
        int expectedMode;
        int cabin, top;
    };
    // The rows run in order on one camera. Slot 99 comes right after the fixed view, so it has to
    // end in mode 4 as well and still raise the top event.
    const Case cases[] = {
        {VehicleCamera::Cab, 1, 1, 0},
        {VehicleCamera::Orbit, 2, 0, 1},
        {VehicleCamera::Door, 3, 0, 1},
        {VehicleCamera::FirstFixed, 4, 0, 1},
        {99, 4, 0, 1},
        {VehicleCamera::Behind, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Clearing the counters per row and reading them before the next frame shows that
        // SwitchCamera itself raises exactly one of the two events.
        cabinEvents = topEvents = 0;
        cam->SwitchCamera(c.slot);
        EXPECT_EQ(cam->cameraMode(), c.expectedMode);
        EXPECT_EQ(cabinEvents, c.cabin);
        EXPECT_EQ(topEvents, c.top);
        Frames(1);
    }
}

TEST_F(CameraRig, EachViewPlacesTheCamera) {
    cam->SwitchCamera(VehicleCamera::Cab);
    Frames(1);
    EXPECT_LT(glm::length(cam->go().position() - cam->cabAnchor->position()), 1e-3f);
    cam->SwitchCamera(VehicleCamera::Door);
    Frames(1);
    EXPECT_LT(glm::length(cam->go().position() - cam->doorAnchor->position()), 1e-3f);
    cam->SwitchCamera(VehicleCamera::FirstFixed);
    Frames(1);
    EXPECT_LT(glm::length(cam->go().position() - fixed->position()), 1e-3f);
    // A cosine of 0.95 leaves about 18 degrees of slack, so the aim point need not be the exact
    // origin of the bus.
    EXPECT_GT(glm::dot(cam->go().forward(), glm::normalize(car->go().position() - fixed->position())), 0.95f)
        << "a fixed camera looks at the vehicle";
}

TEST_F(CameraRig, ChangeCameraCyclesTheSlotsSkippingTheDoorView) {
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        cam->ChangeCamera();
        seen.push_back(cam->cameraMode());
    }
    // Starting from Behind (0), the steps go to 1 and 2, pass over the door's 3, reach the single
    // fixed view at 4 and wrap to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 0, 1}));
}

TEST_F(CameraRig, BehindViewFollowsSmoothlyAndResetSnapsStraightBehind) {
    Vec3 settled = CameraInCarFrame();
    EXPECT_NEAR(settled.x, 0, 0.05f);
    EXPECT_NEAR(settled.z, -cam->distance, 0.5f);
    EXPECT_NEAR(settled.y, cam->height, 0.5f);
    // The bus is turned a quarter round: the camera swings after it over several frames.
    car->Teleport(car->go().position(), engine::Euler(0, 90, 0));
    // After the quarter turn the camera still stands near its old world position, which is now
    // beside the bus, so its local x is close to the follow distance.
    Frames(1);
    Vec3 oneFrame = CameraInCarFrame();
    EXPECT_GT(std::fabs(oneFrame.x), 5.0f) << "not there at once";
    Frames(180);
    EXPECT_NEAR(CameraInCarFrame().x, 0, 0.3f) << "behind again after three seconds";
    car->Teleport(car->go().position(), engine::Euler(0, 180, 0));
    cam->ResetCamera();
    // No frame runs between the reset and this reading, so ResetCamera has to move the camera
    // itself.
    Vec3 reset = CameraInCarFrame();
    EXPECT_NEAR(reset.x, 0, 0.05f);
    EXPECT_NEAR(reset.z, -cam->distance, 0.5f);
    EXPECT_EQ(cam->cameraMode(), VehicleCamera::Behind);
}

TEST_F(CameraRig, BehindViewStaysOnTheVehiclesSideOfABuilding) {
    auto* building = world().CreateObject("Building");
    building->SetPosition({0, 5, -9});
    building->AddComponent<engine::BoxCollider>()->SetSize({20, 10, 2});  // faces at z −8 and −10
    Frames(10);
    Vec3 p = cam->go().position();
    EXPECT_GT(p.z, -8.0f) << "pulled in front of the wall";
    engine::RaycastHit hit;
    // The line starts 2 m above the origin of the bus to keep clear of the ground mesh.
    EXPECT_FALSE(engine::Physics::Linecast(world(), car->go().position() + Vec3(0, 2, 0), p, hit))
        << "a clear line from the vehicle to the camera";
    world().DestroyImmediate(building);
    Frames(120);
    EXPECT_LT(cam->go().position().z, -cam->distance + 1) << "back out once the way is clear";
}

TEST_F(CameraRig, CabLookTurnsOnlyWhileTheFreeAreaIsTouched) {
    bool touched = false;
    // The static callback refers to a local variable, so it may only be called while this test is
    // running.
    VehicleCamera::freeAreaTouched = std::function<bool()>([&] { return touched; });
    cam->SwitchCamera(VehicleCamera::Cab);
    auto drag = [&](engine::Vec2 delta) {
        engine::Touch t;
        t.phase = engine::Touch::Phase::Moved;
        t.deltaPosition = delta;
        world().input().touches = {t};
        Frames(1);
        world().input().touches.clear();
    };
    drag({100, 0});
    EXPECT_EQ(cam->cabYaw(), 0) << "the free area is not touched";
    touched = true;
    VehicleCamera::touchIndex = 1;
    drag({100, 0});
    // The yaw equals one drag exactly, so the refused first drag was not stored up and applied
    // later.
    EXPECT_NEAR(cam->cabYaw(), 100 * cam->lookSensitivity, 1e-4f);
    drag({0, 50});
    EXPECT_NEAR(cam->cabPitch(), -50 * cam->lookSensitivity, 1e-4f);
    cam->SwitchCamera(VehicleCamera::Cab);
    EXPECT_EQ(cam->cabYaw(), 0) << "switching to the cab looks ahead again";
}

}  // namespace
