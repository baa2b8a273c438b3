// The cities drawn headless in the driving scene: the sky, the sun and the ambient light follow the
// clock at noon, at dusk and at night, the rain greys the street, and roadside children cheer at the
// bus's Parumba horn. With BISKOTA_SHOT_DIR set the pictures are written there.
#include <algorithm>

#include "content/map/map_library.h"
#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "road/parumba_crowd.h"
#include "road/parumba_group.h"
#include "tests/render/gl_fixture.h"
#include "world/weather_manager.h"
#include "world/windscreen_drops.h"

namespace {

using rendertest::Image;

class CitySkyTest : public rendertest::GlTest {
  protected:
    void Open(const std::string& city) {
        world().renderSettings().qualityLevel = 1;
        content::RegisterScenes(world());
        engine::Settings().SetString("StartCity", city);
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        world().Advance(2.0f);  // the city comes in; the bus settles
        ASSERT_TRUE(SkyManager::Instance);
    }
};

TEST_F(CitySkyTest, EveryCityShowsNoonDuskNightAndRain) {
    for (const std::string& city : content::map::ShippedMapNames()) {
        SCOPED_TRACE(city);
        testkit::ResetAll();
        world_ = std::make_unique<engine::World>(12345);
        world().screenWidth = kWidth;
        world().screenHeight = kHeight;
        Open(city);
        if (HasFatalFailure()) return;
        auto* weather = dynamic_cast<WeatherManager*>(SkyManager::Instance.get());
        ASSERT_NE(weather, nullptr);
        const auto shot = [&](const char* when) {
            Frames(2);
            Image img = Draw(false);
            img.Save(city + "_" + when);
            return img;
        };
        weather->SetTimeOfDay(0);
        const Image noon = shot("noon");
        weather->SetTimeOfDay(0.6f);
        const Image dusk = shot("dusk");
        weather->SetTimeOfDay(1);
        const Image night = shot("night");
        weather->SetTimeOfDay(0);
        weather->SetRainNow();
        weather->CancelInvoke("SetThunder");  // no lightning in the picture
        world().Advance(6.0f);                // the rain sets in
        const Image rain = shot("rain");
        // Brightness of the whole picture: noon > dusk > night; rain darker than noon and unlike it.
        const auto all = [](const Image& i) { return i.Brightness(0, 0, kWidth, kHeight); };
        EXPECT_GT(all(noon), all(dusk) + 10);
        EXPECT_GT(all(dusk), all(night) + 10);
        EXPECT_LT(all(rain), all(noon) - 15);
        EXPECT_GT(rain.DifferenceTo(night), 4) << "rain by day is not night";
        EXPECT_GT(night.Contrast(), 4) << "lamps and lights show in the dark";
    }
}

TEST_F(CitySkyTest, ChildrenCheerAtTheHornInJakarta) {
    Open("Jakarta");
    if (HasFatalFailure()) return;
    auto groups = world().FindObjectsOfType<ParumbaGroup>();
    ASSERT_FALSE(groups.empty());
    ParumbaGroup* group = groups.front();
    // The bus in the kerb lane a little before the group, the camera behind it.
    const engine::GameObject* root = group->go().parent();
    BusElementAssistant::SpawnBus(root->TransformPoint({1.8f, 0.3f, -11}), root->rotation());
    world().Advance(1.0f);
    EXPECT_TRUE(group->isActive) << "the bus came within the group's area";
    ASSERT_TRUE(BusElementAssistant::_Instance);
    BusElementAssistant::_Instance->Parumba1On();
    world().Advance(0.6f);
    EXPECT_EQ(BusElementAssistant::ParumbaCount(), 1);
    EXPECT_EQ(group->go().GetComponent<ParumbaCrowd>()->mood(), ParumbaCrowd::Mood::Cheering);
    // Looking at the children from the road beside them.
    auto* rig = vehicle::VehicleCamera::Instance.get();
    ASSERT_NE(rig, nullptr);
    rig->SetEnabled(false);
    const engine::Vec3 kids = group->go().position();
    rig->go().SetPosition(kids + root->TransformDirection({4.5f, 1.6f, -5.5f}));
    rig->go().LookAt(kids + engine::Vec3(0, 0.9f, 0));
    Frames(1);
    Image img = Draw();
    img.Save("Jakarta_horn_cheer");
    EXPECT_GT(img.Contrast(), 12);
}

TEST_F(CitySkyTest, RainGathersOnTheWindscreenAndTheWipersClearIt) {
    Open("Semarang");
    if (HasFatalFailure()) return;
    auto* weather = dynamic_cast<WeatherManager*>(SkyManager::Instance.get());
    ASSERT_NE(weather, nullptr);
    vehicle::VehicleCamera::Instance->SwitchCamera(vehicle::VehicleCamera::Cab);
    weather->SetRainNow();
    weather->CancelInvoke("SetThunder");
    world().Advance(6.0f);
    auto* drops = weather->rainWindow->GetComponent<WindscreenDrops>();
    ASSERT_TRUE(drops && weather->rainWindow->activeInHierarchy());
    EXPECT_EQ(drops->wetness, 1.0f);
    const Image wet = Draw();
    wet.Save("Semarang_cab_rain");
    BusElementAssistant::ToggleWiper();
    world().Advance(3.0f);
    EXPECT_EQ(drops->wetness, 0.0f) << "the running wipers keep the glass clear";
    const Image wiped = Draw();
    wiped.Save("Semarang_cab_wipers");
    EXPECT_GT(wet.DifferenceTo(wiped), 2);
}

}  // namespace
