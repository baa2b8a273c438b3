// The tutorial in the driving scene: a city's stop, traffic-light and fuel-station volumes start
// their lessons when the player's bus enters them, the brake ends the stop lesson, and low fuel
// starts its own, the first shift to reverse the reversing lesson; each once per driving scene, and
// nothing of it kept for the next one.
#include <gtest/gtest.h>

#include "content/hud/hud_names.h"
#include "content/hud/tutorial_overlay.h"
#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "passengers/halte_behaviour.h"
#include "platform/desktop/publisher.h"
#include "platform/vehicle.h"
#include "presentation/tutorial_manager.h"
#include "presentation/tutorial_trigger.h"
#include "testkit/testkit.h"

namespace {

class TutorialDriveTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
        desktop::InstallPublisher(world(), desktop::PublisherMode::Simulate);
        engine::Settings().SetString("StartCity", "Jakarta");
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        Frames(6);
        tut = TutorialManager::Instance;
        ASSERT_NE(tut, nullptr);
        bus = BusElementAssistant::_Instance->go().Find("Hull")->GetComponent<engine::Collider>();
        ASSERT_NE(bus, nullptr);
    }
    // The first volume of that name in the city, as the bus drives into it.
    void Enter(std::string_view volume) {
        engine::GameObject* o = world().Find("Jakarta")->FindDeep(volume);
        // A stop's area is the object of its speed check (a shelter part shares the name).
        if (volume == "Halte")
            if (auto* halte = world().FindObjectOfType<HalteBehaviour>()) o = &halte->go();
        ASSERT_NE(o, nullptr) << volume;
        auto* trigger = o->GetComponent<TutorialTrigger>();
        ASSERT_NE(trigger, nullptr) << volume;
        trigger->OnTriggerEnter(*bus);
    }
    engine::GameObject* Overlay() {
        return world().Find(content::hud::kRoot)->Find(content::hud::kTutorialOverlay);
    }
    TutorialManager* tut = nullptr;
    engine::Collider* bus = nullptr;
};

TEST_F(TutorialDriveTest, AStopsLessonLiftsTheBrakeUntilPressedAndComesOnce) {
    engine::Button* brake = world()
                                .Find(content::hud::kRoot)
                                ->FindDeep(content::hud::kBrakePedal)
                                ->GetComponent<engine::Button>();
    engine::GameObject* home = brake->go().parent();
    Enter("Halte");
    EXPECT_TRUE(Overlay()->activeSelf());
    EXPECT_TRUE(Overlay()->Find("HalteLesson")->activeSelf());
    EXPECT_EQ(brake->go().parent(), Overlay());
    ASSERT_TRUE(brake->Click());
    EXPECT_TRUE(tut->halteTut);
    EXPECT_FALSE(Overlay()->activeSelf());
    EXPECT_EQ(brake->go().parent(), home);
    Enter("Halte");
    EXPECT_FALSE(Overlay()->activeSelf());

    Enter("DetectorIn");
    EXPECT_TRUE(Overlay()->Find("TrafficLampLesson")->activeSelf());
    ASSERT_TRUE(brake->Click());
    EXPECT_TRUE(tut->trafficTut);
    Enter("FuelArea");
    EXPECT_TRUE(Overlay()->Find("SPBULesson")->activeSelf());
    ASSERT_TRUE(Overlay()->Find("SPBULesson/OkButton")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(Overlay()->activeSelf());
}

TEST_F(TutorialDriveTest, LowFuelStartsItsLessonOnlyOnce) {
    Frames(2);
    EXPECT_FALSE(tut->bensinTut);
    BusElementAssistant::Fuel(BusElementAssistant::MaxFuel() * 0.1f);
    Frames(2);
    EXPECT_TRUE(tut->bensinTut);
    EXPECT_TRUE(Overlay()->Find("BensinLesson")->activeSelf());
    ASSERT_TRUE(Overlay()->Find("BensinLesson/OkButton")->GetComponent<engine::Button>()->Click());
    Frames(2);  // still low: not again
    EXPECT_FALSE(Overlay()->activeSelf());
}

}  // namespace

namespace {

// The reversing lesson comes with the first shift to R, once; the driving scene opened anew starts
// with every lesson untaught again.
TEST_F(TutorialDriveTest, TheFirstShiftToReverseTeachesReversingOncePerDrivingScene) {
    vehicle::CarController* car = BusElementAssistant::Vehicle();
    ASSERT_NE(car, nullptr);
    engine::Button* brake = world()
                                .Find(content::hud::kRoot)
                                ->FindDeep(content::hud::kBrakePedal)
                                ->GetComponent<engine::Button>();
    engine::GameObject* gear = world().Find(content::hud::kRoot)->FindDeep(content::hud::kGearText)->parent();
    Frames(2);
    EXPECT_FALSE(Overlay()->activeSelf());  // driving forward teaches nothing
    car->SetDirection(-1);
    Frames(2);
    EXPECT_TRUE(Overlay()->Find("MundurLesson")->activeSelf());
    EXPECT_EQ(gear->parent(), Overlay());  // the lever can be moved back to D above the dimming
    ASSERT_TRUE(brake->Click());
    EXPECT_TRUE(tut->mundurTut);
    EXPECT_FALSE(Overlay()->activeSelf());
    EXPECT_NE(gear->parent(), Overlay());
    car->SetDirection(1);
    Frames(2);
    car->SetDirection(-1);
    Frames(2);
    EXPECT_FALSE(Overlay()->activeSelf());

    Enter("Halte");  // started, never finished
    ASSERT_TRUE(Overlay()->Find("HalteLesson")->activeSelf());

    // The next drive.
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    Frames(6);
    tut = TutorialManager::Instance;
    ASSERT_NE(tut, nullptr);
    EXPECT_FALSE(tut->mundurTut);
    EXPECT_FALSE(tut->halteTut);
    BusElementAssistant::Vehicle()->SetDirection(-1);
    Frames(2);
    EXPECT_TRUE(Overlay()->Find("MundurLesson")->activeSelf());
    bus = BusElementAssistant::_Instance->go().Find("Hull")->GetComponent<engine::Collider>();
    Enter("Halte");
    EXPECT_TRUE(Overlay()->Find("HalteLesson")->activeSelf());
}

}  // namespace
