/*
 * Connects the driving HUD to a bus without physics and checks both directions: button clicks must
 * reach the bus, and changes in the bus must show on the HUD. The HUD is built hidden and the bus
 * is put together while inactive; the two are connected, and only then is the bus activated and
 * spawned, after which the HUD is up. The HudBusTest cases share that setup and find HUD parts by
 * name, clicking them or reading their text, sprite or fill. One separate fixture skips the setup
 * to connect a HUD to a bus that is still asleep.
 */
#include <memory>
#include <string>
#include <vector>

#include "content/hud/driving_hud.h"
#include "content/hud/hud_names.h"
#include "core/bus_element_assistant.h"
#include "hud/ui_manager.h"
#include "passengers/intererior_chair.h"
#include "platform/audio.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "testkit/testkit.h"

namespace {

namespace names = content::hud;

// The driving HUD handed to a player's bus (no physics: the car's speed is set by the test), as the
// driving scene connects them.
class HudBusTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto backend = std::make_unique<audio::RecordingBackend>();
        // The raw pointer is taken before the move, because backend is null afterwards. Ownership
        // goes to the audio side; the tests only read or clear the recording through sound.
        sound = backend.get();
        audio::Install(std::move(backend));
        // Stored before the bus exists, so the level is already there when the bus wakes and is
        // spawned.
        save::Store().Save("lastfuel", 65.0f);

        hud = content::BuildDrivingHud(world(), nullptr, false);  // the bus shows it when placed
        busObj = world().CreateObject("Bus");
        // Inactive while it is put together, so that its components do not wake half built: the
        // seats, animators, lamps and car set below are in place by the time SetActive(true) runs.
        busObj->SetActive(false);
        car = busObj->AddComponent<vehicle::CarController>();
        auto* interior = world().CreateObject("Interior", busObj);
        seats = interior->AddComponent<IntereriorChair>();
        for (int i = 0; i < 20; ++i) seats->chairs.push_back(world().CreateObject("Seat", interior));
        bus = busObj->AddComponent<BusElementAssistant>();
        bus->wiperAnim = world().CreateObject("Wiper", busObj)->AddComponent<engine::Animator>();
        bus->doorAnim = world().CreateObject("Door", busObj)->AddComponent<engine::Animator>();
        // The loop runs over the addresses of the two fields, so assigning through lamp fills
        // bus->seinKiri and bus->seinKanan themselves. Both lamps start dark.
        for (auto** lamp : {&bus->seinKiri, &bus->seinKanan}) {
            *lamp = world().CreateObject("Sein", busObj);
            (*lamp)->SetActive(false);
        }
        bus->vehicle = car;
        // The HUD is connected while the bus still sleeps, so its controls are in place from the
        // first frame the bus is active.
        content::ConnectHudToBus(*hud, *bus);
        busObj->SetActive(true);
        BusElementAssistant::SpawnBus(engine::Vec3{0}, engine::Quat{1, 0, 0, 0});
        Frames(1);
    }
    engine::GameObject* Named(const char* name) const { return hud->FindDeep(name); }
    // Named's result is used unchecked, so the name must belong to an object of the HUD.
    engine::Button* ButtonOf(const char* name) const { return Named(name)->GetComponent<engine::Button>(); }

    audio::RecordingBackend* sound = nullptr;
    engine::GameObject* hud = nullptr;
    engine::GameObject* busObj = nullptr;
    vehicle::CarController* car = nullptr;
    IntereriorChair* seats = nullptr;
    BusElementAssistant* bus = nullptr;
};

TEST_F(HudBusTest, PlacingTheBusShowsTheHudWithItsSeatsAndFuel) {
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(UIManager::Instance.get(), hud->GetComponent<UIManager>());
    const std::string seatsText = Named(names::kSeatLabel)->GetComponent<engine::Text>()->text;
    EXPECT_EQ(seatsText.size(), 2u);  // two digits
    EXPECT_EQ(seatsText, Named(names::kSeatLabel2)->GetComponent<engine::Text>()->text);
    // With no physics nothing moves the car, so the speed is set by hand. Sixty frames of it must
    // burn some fuel; a full tank would leave the gauges at 1 and prove nothing about them
    // following the level.
    car->speed = 60;
    Frames(60);
    const float fill = bus->fuel / bus->maxFuel;
    EXPECT_LT(fill, 1.0f);
    EXPECT_FLOAT_EQ(Named(names::kFuelGauge)->GetComponent<engine::Image>()->fillAmount, fill);
    EXPECT_FLOAT_EQ(Named(names::kFuelGauge2)->GetComponent<engine::Image>()->fillAmount, fill);
}

TEST_F(HudBusTest, DoorButtonOpensAndClosesTheDoorAtAStop) {
    EXPECT_FALSE(ButtonOf(names::kDoor)->Click());  // hidden while driving
    // Click returned false above because the button was hidden; this call stands in for the halt
    // and brings it up.
    BusElementAssistant::ToggleDoorButton(true);    // the bus has halted at a stop
    ASSERT_TRUE(ButtonOf(names::kDoor)->Click());
    EXPECT_TRUE(BusElementAssistant::DoorOpen());
    // An open door takes the controls away, and closing it gives them back, so the bus cannot be
    // driven off with the door open.
    EXPECT_FALSE(car->canControl);
    ASSERT_TRUE(ButtonOf(names::kDoor)->Click());
    EXPECT_FALSE(BusElementAssistant::DoorOpen());
    EXPECT_TRUE(car->canControl);
    EXPECT_FALSE(Named(names::kDoor)->activeSelf());  // closing hides the button
}

TEST_F(HudBusTest, PassengerLabelsCountTheTakenSeats) {
    UIManager* ui = UIManager::Instance;
    // Each call takes one seat, so three calls out of twenty seats make both labels read 3.
    for (int i = 0; i < 3; ++i) ASSERT_NE(BusElementAssistant::Chair(), nullptr);
    ui->UpdatePassengerLabel();
    EXPECT_EQ(Named(names::kPassengerLabel)->GetComponent<engine::Text>()->text, "3");
    EXPECT_EQ(Named(names::kPassengerLabel2)->GetComponent<engine::Text>()->text, "3");
}

TEST_F(HudBusTest, BusButtonsReachTheBus) {
    ASSERT_TRUE(ButtonOf(names::kWiper)->Click());
    EXPECT_TRUE(bus->wiperAnim->GetBool("BoolOn"));
    ASSERT_TRUE(ButtonOf(names::kWiper)->Click());
    EXPECT_FALSE(bus->wiperAnim->GetBool("BoolOn"));

    ASSERT_TRUE(ButtonOf(names::kLights)->Click());
    EXPECT_EQ(bus->lightIndex, 1);

    ASSERT_TRUE(ButtonOf(names::kWinkerLeft)->Click());
    EXPECT_TRUE(Named(names::kWinkerLeftIndicator)->activeSelf());
    // The indicators exclude each other: choosing right puts the left one out. Hazard is then
    // pressed with right still on and must light both.
    ASSERT_TRUE(ButtonOf(names::kWinkerRight)->Click());
    EXPECT_FALSE(Named(names::kWinkerLeftIndicator)->activeSelf());
    EXPECT_TRUE(Named(names::kWinkerRightIndicator)->activeSelf());
    ASSERT_TRUE(ButtonOf(names::kHazard)->Click());
    EXPECT_TRUE(bus->emergency);
    EXPECT_TRUE(Named(names::kWinkerLeftIndicator)->activeSelf());
    EXPECT_TRUE(Named(names::kWinkerRightIndicator)->activeSelf());

    // Clicks and the spawn may have been recorded already; clearing leaves just the three horn
    // sounds, compared in the order they were pressed.
    sound->played.clear();
    ASSERT_TRUE(ButtonOf(names::kHorn)->Click());
    ASSERT_TRUE(ButtonOf(names::kParumba1)->Click());
    ASSERT_TRUE(ButtonOf(names::kParumba2)->Click());
    std::vector<std::string> items;
    for (const auto& p : sound->played) items.push_back(p.item);
    EXPECT_EQ(items, (std::vector<std::string>{"Klakson-1", "Parumba-1", "Parumba-2"}));
}

TEST_F(HudBusTest, StrobeButtonFlipsOnlyWithAStrobeFitted) {
    auto* face = Named(names::kStrobe)->GetComponent<engine::Image>();
    // A copy of the sprite name, not a reference, so a change made by the click would show in the
    // comparison.
    const std::string off = face->sprite;
    ASSERT_TRUE(ButtonOf(names::kStrobe)->Click());
    EXPECT_EQ(face->sprite, off);  // none chosen: nothing happens
}

// The test road hands the HUD to its bus while the bus is still inactive, before the bus has looked
// up its car: the car gets the HUD's pedals and steering buttons all the same.
class HudSleepingBusTest : public testkit::WorldTest {};

TEST_F(HudSleepingBusTest, BusNotYetAwakeGetsThePedals) {
    engine::GameObject* hud = content::BuildDrivingHud(world(), nullptr, false);
    engine::GameObject* busObj = world().CreateObject("Bus");
    busObj->SetActive(false);
    auto* car = busObj->AddComponent<vehicle::CarController>();
    auto* bus = busObj->AddComponent<BusElementAssistant>();
    // Makes sure the case is the intended one: with bus->vehicle still null, the connection has to
    // find the car on the bus object by itself.
    ASSERT_EQ(bus->vehicle, nullptr);
    content::ConnectHudToBus(*hud, *bus);
    auto button = [hud](const char* name) { return hud->FindDeep(name)->GetComponent<engine::Button>(); };
    EXPECT_EQ(car->gasPedal, button(names::kGasPedal));
    EXPECT_EQ(car->brakePedal, button(names::kBrakePedal));
    EXPECT_EQ(car->steerLeftButton, button(names::kSteerLeft));
    EXPECT_EQ(car->steerRightButton, button(names::kSteerRight));
}

}  // namespace

namespace {

// The engine button's face shows whether the engine runs; a throttle while it is off flashes a hint.
TEST_F(HudBusTest, TheEngineButtonShowsTheEngineStateAndAThrottleWithTheEngineOffFlashesAHint) {
    auto* face = Named(names::kPower)->GetComponent<engine::Image>();
    auto* hint = Named(names::kEngineOffHint);
    EXPECT_EQ(face->sprite, "hud_engine_running");  // the engine runs from the spawn

    ASSERT_TRUE(ButtonOf(names::kPower)->Click());
    EXPECT_EQ(car->engineState(), vehicle::EngineState::Off);
    // The engine is off at once, but the face is only checked 95 frames later, so a delay in its
    // update is allowed for.
    Frames(95);
    EXPECT_EQ(face->sprite, "hud_engine_stopped");

    EXPECT_FALSE(hint->activeSelf());
    car->gasInput = 1;
    Frames(1);
    EXPECT_TRUE(hint->activeSelf());
    car->gasInput = 0;
    // After the throttle is released the hint must last at least 60 frames and be gone by 180.
    Frames(60);
    EXPECT_TRUE(hint->activeSelf());  // it stays a moment
    Frames(120);
    EXPECT_FALSE(hint->activeSelf());

    ASSERT_TRUE(ButtonOf(names::kPower)->Click());
    Frames(95);
    EXPECT_EQ(face->sprite, "hud_engine_running");
    // The same throttle as before, now with the engine running, so the hint depends on the engine
    // and not on the pedal alone.
    car->gasInput = 1;
    Frames(1);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
