// The player's bus as the driving scene builds it: its animations' events reach the winker and
// wiper sounds and the strobe points, the exhaust smokes, and its lamps follow the night.
#include <memory>

#include "content/test_road/test_road_scene.h"
#include "core/bus_element_assistant.h"
#include "core/strobe_light_controller.h"
#include "core/strobo_controller.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "testkit/testkit.h"

namespace {

class BusSignalsTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto rec = std::make_unique<audio::RecordingBackend>();
        sounds = rec.get();
        audio::Install(std::move(rec));
        auto* camObj = world().CreateObject("Camera");
        camObj->AddComponent<engine::Camera>();
        cam = camObj->AddComponent<vehicle::VehicleCamera>();
        // Ground under the bus: a bus falling below the world would be put back on the road.
        auto* ground = world().CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({50, 1, 50});
        root = content::BuildTestBus(world(), nullptr);
        root->SetActive(true);
        bus = root->GetComponent<BusElementAssistant>();
        cam->target = root->GetComponent<vehicle::CarController>();
        bus->cam = cam;
        world().Step(1.0f / 60);
    }
    int Played(std::string_view item) const {
        int n = 0;
        for (auto& p : sounds->played) n += p.item == item;
        return n;
    }
    audio::RecordingBackend* sounds = nullptr;
    vehicle::VehicleCamera* cam = nullptr;
    engine::GameObject* root = nullptr;
    BusElementAssistant* bus = nullptr;
};

TEST_F(BusSignalsTest, WinkersClickAndWipersSwishFromTheCab) {
    bus->ToggleSeinKiri();
    world().Advance(2.0f);  // a blink every 0.8 s
    EXPECT_GE(Played("Winker_1"), 2);
    EXPECT_GE(Played("Winker_2"), 2);
    bus->ToggleSeinKiri();
    const int clicks = Played("Winker_1");
    world().Advance(2.0f);
    EXPECT_EQ(Played("Winker_1"), clicks) << "silent once the winker is off";

    BusElementAssistant::ToggleWiper();
    world().Advance(3.0f);
    EXPECT_EQ(Played("Wiper_Up"), 0) << "not heard from behind the bus";
    cam->SwitchCamera(vehicle::VehicleCamera::Cab);
    world().Advance(3.0f);  // a stroke every 1.3 s
    EXPECT_GE(Played("Wiper_Up"), 2);
    EXPECT_GE(Played("Wiper_Down"), 2);
}

TEST_F(BusSignalsTest, TheStrobeBarFlashesItsSidesInTurn) {
    ASSERT_NE(bus->strobo, nullptr);
    bus->strobo->SetActive(true);
    bus->stroboController->SetVariation(0);  // left and right by turns, 0.5 s a loop
    auto* strobe = bus->strobo->GetComponent<StrobeLightController>();
    ASSERT_NE(strobe, nullptr);
    ASSERT_EQ(strobe->maxDecal, 6);
    const auto lit = [&](int from, int to) {
        int n = 0;
        for (int k = from; k < to; ++k) n += strobe->particles[static_cast<std::size_t>(k)]->color.w > 0;
        return n;
    };
    world().Advance(0.05f);
    EXPECT_EQ(lit(0, 3), 3);
    EXPECT_EQ(lit(3, 6), 0);
    world().Advance(0.25f);  // 0.3 s: the right side
    EXPECT_EQ(lit(0, 3), 0);
    EXPECT_EQ(lit(3, 6), 3);
    EXPECT_TRUE(strobe->display->activeSelf());
}

TEST_F(BusSignalsTest, TheExhaustLeavesASmokeTrail) {
    auto* exhaust = root->FindDeep("Exhaust");
    ASSERT_NE(exhaust, nullptr);
    world().Advance(3.0f);
    auto* line = exhaust->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->points.size(), 10u);
    EXPECT_GT(line->points.back().y, line->points.front().y + 0.3f) << "the smoke rises";
}

}  // namespace
