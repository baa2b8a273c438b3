// The red-light law drawn in Jakarta: a junction's lamps glow in the colour of their phase at night,
// and after a red run the officer stands at the bus's door in the door view. With BISKOTA_SHOT_DIR
// set the pictures are written there.
#include "content/autopilot/city_drive.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "passengers/passenger_waypoint.h"
#include "platform/engine.h"
#include "road/police_behaviour.h"
#include "road/tilang_detector.h"
#include "road/traffic_lamp.h"
#include "tests/render/gl_fixture.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/simple_ai.h"
#include "world/weather_manager.h"

namespace {

using rendertest::Image;

class TrafficLawTest : public rendertest::GlTest {
  protected:
    void Open() {
        world().renderSettings().qualityLevel = 1;
        content::RegisterScenes(world());
        engine::Settings().SetString("StartCity", "Jakarta");
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        world().Advance(2.0f);
        lamp =
            world().Find("L_HI-Phase0") ? world().Find("L_HI-Phase0")->GetComponent<TrafficLamp>() : nullptr;
        ASSERT_NE(lamp, nullptr);
        lamp->canCount = false;
        if (!lamp->isRed) lamp->ToggleLight();
    }
    // Pixels of a strong hue: red (channel 0) or green (channel 1) well above the other two.
    static int Vivid(const Image& img, int channel) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
            const int c = img.rgba[i + static_cast<std::size_t>(channel)];
            const int o1 = img.rgba[i + static_cast<std::size_t>((channel + 1) % 3)];
            const int o2 = img.rgba[i + static_cast<std::size_t>((channel + 2) % 3)];
            n += c > 170 && c > o1 + 90 && c > o2 + 90;
        }
        return n;
    }
    TrafficLamp* lamp = nullptr;
};

TEST_F(TrafficLawTest, ALampGlowsInItsPhasesColourAtNight) {
    Open();
    if (HasFatalFailure()) return;
    dynamic_cast<WeatherManager*>(SkyManager::Instance.get())->SetTimeOfDay(1);
    // The camera in the lane before the first head, looking at its lenses.
    engine::GameObject* red = lamp->redLights.front();
    const engine::GameObject* head = red->parent();
    auto* rig = vehicle::VehicleCamera::Instance.get();
    ASSERT_NE(rig, nullptr);
    rig->SetEnabled(false);
    rig->go().SetPosition(head->TransformPoint({0.5f, 2.2f, 9}));
    rig->go().LookAt(red->position());
    Frames(2);
    const Image atRed = Draw(false);
    atRed.Save("Jakarta_junction_red_night");
    lamp->ToggleLight();
    Frames(2);
    const Image atGreen = Draw(false);
    atGreen.Save("Jakarta_junction_green_night");
    EXPECT_GT(Vivid(atRed, 0), 30) << "the red lenses glow";
    EXPECT_GT(Vivid(atGreen, 1), 30) << "the green lenses glow";
    EXPECT_LT(Vivid(atGreen, 0), Vivid(atRed, 0) / 2) << "and the red ones are dark on green";
}

TEST_F(TrafficLawTest, AfterARedRunTheOfficerStandsAtTheDoor) {
    Open();
    if (HasFatalFailure()) return;
    engine::GameObject* zone = lamp->collider->children().front();
    engine::GameObject* rearObj = world().Find("TilangRear");
    ASSERT_NE(rearObj, nullptr);
    auto* rear = rearObj->GetComponent<TilangDetector>();
    auto* front = world().Find("TilangFront")->GetComponent<TilangDetector>();
    auto* zoneBox = zone->GetComponent<engine::BoxCollider>();
    front->OnTriggerEnter(*zoneBox);
    rear->OnTriggerExit(*zoneBox);
    const Image before = Draw(false);
    world().Advance(3.2f + 2.6f);  // whistle → ticket spot → the officer's walk, before the dialog
    auto* police = world().FindObjectOfType<PoliceBehaviour>();
    ASSERT_NE(police, nullptr);
    EXPECT_FALSE(police->canMove) << "arrived";
    const engine::Vec3 stand = BusElementAssistant::Driver()->go().position();
    EXPECT_LT(glm::length(police->go().position() - stand), 0.1f);
    Frames(1);
    const Image door = Draw(false);
    door.Save("Jakarta_officer_at_door");
    EXPECT_GT(door.DifferenceTo(before), 8) << "the door view with the police scene";
}

// A traffic car standing before one of `lamp`'s zones, facing its way, within `reach` metres.
engine::GameObject* WaitingBefore(engine::World& w, const TrafficLamp& lamp, float reach) {
    std::vector<engine::GameObject*> cars;
    for (auto* c : w.FindObjectsOfType<AIWheelDrive>())
        if (c->currentSpeed < 1) cars.push_back(c->gameObject());
    for (auto* c : w.FindObjectsOfType<SimpleAI>())
        if (c->speed < 1) cars.push_back(c->gameObject());
    for (engine::GameObject* zone : lamp.collider->children())
        for (engine::GameObject* car : cars) {
            const engine::Vec3 local = zone->InverseTransformPoint(car->position());
            const float half = zone->GetComponent<engine::BoxCollider>()->size().x * 0.5f;
            if (std::fabs(local.x) < half + 0.5f && local.z < -1.5f && local.z > -reach &&
                glm::dot(car->forward(), zone->TransformDirection({0, 0, 1})) > 0.9f)
                return car;
        }
    return nullptr;
}

TEST_F(TrafficLawTest, TrafficWaitsAtTheRedAndGoesOnGreen) {
    Open();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 300 && !content::autopilot::CityIsLoaded(world(), "Jakarta"); ++i) Frames(1);
    // The bus drives up the avenue to the held red; traffic comes along and gathers at the light.
    BusElementAssistant::Vehicle()->Teleport({-5.85f, 0.05f, -420}, engine::Quat(1, 0, 0, 0));
    Frames(30);
    const content::map::MapLoad load = content::map::LoadMapByNameOrPath("Jakarta");
    ASSERT_TRUE(load.ok());
    const content::autopilot::CityDrive drive = content::autopilot::PrepareCityDrive(world(), load.map);
    drive.pilot->DriveToGoal("H_HI");
    ASSERT_TRUE(drive.pilot->signalsOnRoute >= 1);
    engine::GameObject* waiting = nullptr;
    for (int s = 0; s < 90 && !waiting; ++s) {
        Frames(60);
        waiting = WaitingBefore(world(), *lamp, 25);
    }
    ASSERT_NE(waiting, nullptr) << "a car stands before the red";
    const engine::Vec3 stoppedAt = waiting->position();
    Frames(180);
    EXPECT_LT(glm::length(waiting->position() - stoppedAt), 0.5f) << "and keeps standing while it is red";
    auto* rig = vehicle::VehicleCamera::Instance.get();
    rig->SetEnabled(false);
    // From behind the queue, looking at the head of the light it waits at.
    const engine::GameObject* head = lamp->redLights.front();
    for (const engine::GameObject* red : lamp->redLights)
        if (glm::distance(red->position(), waiting->position()) <
            glm::distance(head->position(), waiting->position()))
            head = red;
    rig->go().SetPosition(waiting->position() + waiting->TransformDirection({1, 4, -16}));
    rig->go().LookAt((head->position() + waiting->position()) * 0.5f);
    Frames(1);
    Draw(false).Save("Jakarta_traffic_at_red");

    const engine::Vec3 before = waiting->position();
    lamp->ToggleLight();
    Frames(60 * 8);
    EXPECT_GT(glm::length(waiting->position() - before), 10) << "green: the car drives on";
}

}  // namespace
