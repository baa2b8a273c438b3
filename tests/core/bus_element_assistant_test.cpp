/*
 * Puts a bus built by the shared fixture through doors, trips, seats, fuel, lights, horns and
 * saved sessions, and checks what it shows, stores and announces. Tests that depend on the body or
 * the saved tank write those profile values before the bus is built, because it takes them up
 * while being enabled. Event handlers are plain functions that append their names to one shared
 * log, so a test can compare the exact order of calls. Sounds are checked through the fixture's
 * record of what was played and stopped.
 */
#include "core/bus_element_assistant.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus_fixture.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "core/money_manager.h"
#include "core/strobo_controller.h"
#include "passengers/passenger_behaviour.h"
#include "platform/local_time.h"
#include "traffic/ai_manager.h"
#include "traffic/object_pool.h"

namespace {

using Bus = BusElementAssistant;
using ESM = EasySaveManager;
using GM = GameManager;

// One list for the whole program, created on first use. The handlers below are free functions
// without access to the fixture, so this is how their calls reach a test.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
void DoorOpened() {
    Log().emplace_back("OnBusDoorOpen");
}
void DoorClosed() {
    Log().emplace_back("OnBusDoorClose");
}
void DoorToggled(bool opening) {
    Log().emplace_back(opening ? "OnDoorToggled opening" : "OnDoorToggled closing");
}
void EmptyFuel() {
    Log().emplace_back("EmptyFuelStart");
}
void Parumba() {
    Log().emplace_back("OnParumba");
}

class BusElementTest : public triptest::BusTest {
  protected:
    void SetUp() override {
        triptest::BusTest::SetUp();
        // The log is static and outlives each test, so entries of the previous test would
        // otherwise show up in the first comparison of the next one.
        Log().clear();
    }
    int Count(const std::string& item) const {
        int n = 0;
        for (auto& p : sounds->played) n += p.item == item;
        return n;
    }
    // Each call to Chair() takes a seat, so this seats n passengers without creating passenger
    // objects. A failed ASSERT leaves only this helper, not the calling test, which goes on with
    // fewer passengers.
    static void Board(int n) {
        for (int i = 0; i < n; ++i) ASSERT_NE(Bus::Chair(), nullptr) << "seat " << i;
    }
};

// The stop's reaction runs before the door-open announcement; closing takes away what was added at
// run time, so a second opening at the same stop runs only the reactions set up in the scene.
TEST_F(BusElementTest, DoorOpensAtAStopFreezesAndClosingReleasesAndDropsRunTimeListeners) {
    auto rig = MakeBus();
    Bus::OnBusDoorOpen += &DoorOpened;
    Bus::OnBusDoorClose += &DoorClosed;
    Bus::OnDoorToggled += &DoorToggled;
    engine::SceneEvent stop;
    stop.AddBound([] { Log().emplace_back("stop bound"); });
    stop.AddListener([] { Log().emplace_back("passenger boards"); });
    Bus::OnDoorOpen = &stop;
    rig.cam->SwitchCamera(vehicle::VehicleCamera::Orbit);
    // The button is shown first so that the check after closing can tell that the bus hid it.
    Bus::ToggleDoorButton(true);

    Bus::ToggleDoor();
    EXPECT_EQ(Log(), (std::vector<std::string>{"stop bound", "passenger boards", "OnDoorToggled opening",
                                               "OnBusDoorOpen"}));
    EXPECT_TRUE(Bus::DoorOpen());
    // Opening stores the current view in camID before switching to the door view; closing returns
    // to that view. Without the stored value the camera would have nowhere to go back to.
    EXPECT_EQ(rig.bus->camID, vehicle::VehicleCamera::Orbit);
    EXPECT_EQ(rig.cam->cameraMode(), vehicle::VehicleCamera::Door);
    EXPECT_FLOAT_EQ(rig.car->brakeInput, 1.0f);
    EXPECT_TRUE(rig.car->cutGas);
    EXPECT_FALSE(rig.car->canControl);
    EXPECT_FLOAT_EQ(rig.bus->doorAnim->GetFloat("speed"), 1.0f);
    EXPECT_TRUE(rig.bus->doorAnim->IsInState("Door"));

    Log().clear();
    Bus::ToggleDoor();
    EXPECT_EQ(Log(), (std::vector<std::string>{"OnDoorToggled closing", "OnBusDoorClose"}));
    EXPECT_FALSE(Bus::DoorOpen());
    EXPECT_EQ(rig.cam->cameraMode(), vehicle::VehicleCamera::Orbit);
    EXPECT_FALSE(rig.bus->doorButton->activeSelf());
    EXPECT_TRUE(rig.car->canControl);
    EXPECT_FALSE(rig.car->cutGas);
    // Opening and closing share one animation: the "speed" parameter is 1 to play it forwards and
    // -1 to play it backwards.
    EXPECT_FLOAT_EQ(rig.bus->doorAnim->GetFloat("speed"), -1.0f);
    // The listener added at run time is gone after closing while the bound reaction stays, which
    // is why the next opening logs "stop bound" but no boarding passenger.
    EXPECT_EQ(stop.ListenerCount(), 0u);
    EXPECT_EQ(stop.BoundCount(), 1u);

    Log().clear();
    Bus::ToggleDoor();
    EXPECT_EQ(Log(), (std::vector<std::string>{"stop bound", "OnDoorToggled opening", "OnBusDoorOpen"}));
    // The door was toggled three times, open, closed, open, and each toggle plays the sound once.
    EXPECT_EQ(Count("Bus_Door"), 3);
}

// At a terminal the door runs EndTrip, whose handlers delete the saved trip including
// "startsession"; the terminal stores itself afterwards, so its name survives.
TEST_F(BusElementTest, TerminalStoresStartSessionAfterTheTripEndDeletedTheSession) {
    MakeBus();
    auto& s = store();
    s.Save(ESM::LAST_POS, engine::Vec3{1, 2, 3});
    s.Save(ESM::LAST_ROT, engine::Quat{1, 0, 0, 0});
    s.Save(ESM::LAST_DISTANCE, 1.5f);
    s.Save(ESM::LAST_PASSENGER, 4);
    s.Save(ESM::LAST_PARUMBA, 2);
    s.Save(ESM::START_SESSION, "Jakarta");
    s.Save(ESM::LAST_FUEL, 33.0f);
    engine::SceneEvent terminal;
    // Both steps run inside the door event, in this order. The other way round, the trip end would
    // delete the name just stored and the last check but one would find no "Semarang".
    terminal.AddBound([] {
        GM::EndTrip();
        ESM::Start_Location("Semarang");
    });
    Bus::OnDoorOpen = &terminal;

    Bus::ToggleDoor();
    for (auto key :
         {ESM::LAST_POS, ESM::LAST_ROT, ESM::LAST_DISTANCE, ESM::LAST_PASSENGER, ESM::LAST_PARUMBA})
        EXPECT_FALSE(s.Exists(key)) << key;
    EXPECT_EQ(ESM::Start_Location(), "Semarang");
    EXPECT_FLOAT_EQ(ESM::Fuel(), 33.0f);  // the tank level carries over
}

// 225 km/h over frames of 1/64 s integrates 1/1024 km per frame, exactly, so 2560 frames are 2.5 km.
TEST_F(BusElementTest, TwoAndAHalfKilometresShowFortyAndPayFortyTimesTheBonus) {
    auto rig = MakeBus();
    rig.bus->bonusDistance = 7;
    rig.car->speed = 225;
    Frames(2560, 1.0f / 64.0f);
    // Distance() is the integrated distance and TotalDistance() the one shown, 16 times as long:
    // 2.5 * 16 = 40. The bonus is paid on the shown distance, so a rate of 7 gives 40 * 7 = 280.
    EXPECT_FLOAT_EQ(Bus::Distance(), 2.5f);
    EXPECT_EQ(fmt::format("{:.2f}", Bus::TotalDistance()), "40.00");
    EXPECT_EQ(Bus::DistanceBonus(), 40 * 7);
    // Fuel: 7 units per integrated kilometre.
    EXPECT_NEAR(Bus::Fuel(), 100.0f - 17.5f, 0.01f);

    // A drive at an everyday speed and frame rate shows the same distance.
    GM::StartTrip();
    EXPECT_FLOAT_EQ(Bus::Distance(), 0.0f);
    rig.car->speed = 60;
    // 150 seconds of 60 frames each at 60 km/h make 60 * 150 / 3600 = 2.5 km. The text is compared
    // with two decimals because these frames do not add up exactly, unlike the 1/64 s ones.
    Frames(150 * 60);
    EXPECT_EQ(fmt::format("{:.2f}", Bus::TotalDistance()), "40.00");
}

TEST_F(BusElementTest, FareOfTwelvePassengersDependsOnTheBody) {
    struct Case {
        bool sdd;
        int expectedFee;
        int expectedBonus;
    };
    for (const Case c : {Case{true, 350, 4200}, Case{false, 225, 2700}}) {
        // Each case starts from a reset state and a new world, and the profile is written before
        // MakeBus because the fee is settled while the bus is being enabled.
        testkit::ResetAll();
        Log().clear();
        world_ = std::make_unique<engine::World>(7);
        ESM::IsSDD(c.sdd);
        ESM::SHD_Upgraded(true);
        // With 24 seats, twelve passengers fit either body: even when 11 seats are held back, 13
        // remain. The fee per head is then all that differs, 12 * 350 = 4200 against 12 * 225 =
        // 2700.
        auto rig = MakeBus(24);
        EXPECT_EQ(rig.bus->passengerFee, c.expectedFee) << c.sdd;
        Board(12);
        EXPECT_EQ(Bus::TotalPassenger(), 12);
        EXPECT_EQ(Bus::PassengerBonus(), c.expectedBonus) << c.sdd;
    }
}

TEST_F(BusElementTest, SeatsAreFreedAtTripStartButParumbaCountKeepsCounting) {
    auto rig = MakeBus(20);
    Board(5);
    Bus::IncreaseParumbaScore(1);
    // Set directly, without driving, so that the zero checked after StartTrip proves a reset and
    // not just a bus that never moved.
    rig.bus->totalDistance = 3;
    GM::StartTrip();
    EXPECT_EQ(Bus::TotalPassenger(), 0);
    EXPECT_FLOAT_EQ(Bus::Distance(), 0.0f);
    Bus::IncreaseParumbaScore(2);
    // The point scored before the trip start is still counted: 1 + 2 = 3, at 100 each, gives 300.
    // A reset at trip start would give 200.
    EXPECT_EQ(Bus::ParumbaBonus(), 300);
}

// How many passengers a 20-seat bus takes depends on the body: seats held back 8 (basic SHD),
// 0 (upgraded SHD) or 11 (SDD, whatever the upgrade).
TEST_F(BusElementTest, TheBodyDecidesHowManyOfTwentySeatsAreGiven) {
    struct Case {
        bool sdd, upgraded;
        int seated;
    };
    for (const Case c :
         {Case{false, false, 12}, Case{false, true, 20}, Case{true, false, 9}, Case{true, true, 9}}) {
        testkit::ResetAll();
        world_ = std::make_unique<engine::World>(3);
        ESM::IsSDD(c.sdd);
        ESM::SHD_Upgraded(c.upgraded);
        MakeBus(20);
        int seated = 0;
        // The loop ends when the bus reports no free seat, not when 20 are used up: 20 - 8 = 12,
        // 20 - 0 = 20 and 20 - 11 = 9. Asking once more must yield null and must not raise the
        // passenger count.
        while (Bus::ChairAvailable()) {
            ASSERT_NE(Bus::Chair(), nullptr);
            ++seated;
        }
        EXPECT_EQ(Bus::Chair(), nullptr);
        EXPECT_EQ(seated, c.seated) << c.sdd << c.upgraded;
        EXPECT_EQ(Bus::TotalPassenger(), c.seated);
    }
}

TEST_F(BusElementTest, AnEmptyingTankRaisesTheEmptyTankEpisodeOnce) {
    GM::OnEmptyFuelStart += &EmptyFuel;
    ESM::Fuel(1.0f);
    auto rig = MakeBus();
    rig.car->speed = 60;
    world().Advance(8.5f);  // 1 unit lasts 1 / (3.5 × 60 / 1800) ≈ 8.57 s at 60 km/h
    EXPECT_TRUE(Log().empty());
    EXPECT_GT(Bus::Fuel(), 0.0f);
    // This brings the drive to 8.7 s, just past the 8.57 s the unit lasts. The following five
    // seconds with an empty tank must add neither a log entry nor a second sound.
    world().Advance(0.2f);
    EXPECT_EQ(Log(), std::vector<std::string>{"EmptyFuelStart"});
    world().Advance(5.0f);
    EXPECT_EQ(Log(), std::vector<std::string>{"EmptyFuelStart"});
    EXPECT_EQ(Count("Empty_Fuel"), 1);

    // Refilled (the emergency dialog puts 15 % back), it burns and empties again.
    Bus::Fuel(Bus::Fuel() + Bus::GetCapacityByPercentage(0.15f));
    EXPECT_GT(Bus::Fuel(), 9.0f);
    world().Advance(100.0f);
    EXPECT_EQ(Log().size(), 2u);
}

// A saved level of exactly zero is kept as an empty tank; it is not replaced by a fresh one as a
// negative level is. The bus therefore starts dry, and the event comes once, not again in the next
// 60 frames.
TEST_F(BusElementTest, AnEmptySavedTankOpensTheEpisodeOnTheFirstFrame) {
    GM::OnEmptyFuelStart += &EmptyFuel;
    ESM::Fuel(0.0f);
    MakeBus();
    Frames(1);
    EXPECT_EQ(Log(), std::vector<std::string>{"EmptyFuelStart"});
    Frames(60);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(BusElementTest, GaugesShowTheTankShare) {
    ESM::Fuel(32.5f);
    auto rig = MakeBus();
    rig.bus->fuelImg = world().CreateObject("Gauge")->AddComponent<engine::Image>();
    rig.bus->fuelImg2 = world().CreateObject("Gauge2")->AddComponent<engine::Image>();
    Frames(2);
    // The gauge is full at 65 units, since 32.5 fills half of it, although a bus with no saved
    // level starts with 100. The bus stands still, so the two frames burn nothing.
    EXPECT_FLOAT_EQ(rig.bus->fuelImg->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(rig.bus->fuelImg2->fillAmount, 0.5f);
}

TEST_F(BusElementTest, HeadlightsCycleAndCheckLightForcesTheLongBeam) {
    auto rig = MakeBus();
    auto* b = rig.bus;
    const engine::Vec2 lit{0, 0.56f}, unlit{0, 0};
    struct Step {
        const char* what;
        std::function<void()> act;
        bool lightsShown;
        float reach;
        engine::Vec2 lens;
    };
    // The steps depend on their order, since each starts from the state the one before it left.
    // The switch goes low (50), high (75), off, and off leaves the reach at 75. A flash shows the
    // beams at 100 even when the lights are off, without lighting the lens, and its end brings
    // back the earlier reach and visibility.
    const std::vector<Step> steps = {
        {"low", [b] { b->ToggleLight(); }, true, 50, lit},
        {"high", [b] { b->ToggleLight(); }, true, 75, lit},
        {"off", [b] { b->ToggleLight(); }, false, 75, unlit},
        {"flash while off", [b] { b->CheckLight(true); }, true, 100, unlit},
        {"flash ends while off", [b] { b->CheckLight(false); }, false, 75, unlit},
        {"low again", [b] { b->ToggleLight(); }, true, 50, lit},
        {"flash on low", [b] { b->CheckLight(true); }, true, 100, lit},
        {"back to low", [b] { b->CheckLight(false); }, true, 50, lit},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(b->lights->activeSelf(), s.lightsShown) << s.what;
        EXPECT_FLOAT_EQ(b->lightLeft->farClipPlane, s.reach) << s.what;
        EXPECT_FLOAT_EQ(b->lightRight->farClipPlane, s.reach) << s.what;
        EXPECT_EQ(b->lampMaterial->textureOffset, s.lens) << s.what;
    }
}

TEST_F(BusElementTest, WinkersAgainstTheHazardLights) {
    auto rig = MakeBus();
    auto* b = rig.bus;
    struct Step {
        const char* what;
        void (Bus::*op)();
        bool left, right, hazard;
    };
    // One bus goes through all the steps in order. Switching one side on puts the other out, and
    // the hazard lights show both sides and set the flag. A side switched while the hazards are on
    // clears the flag and leaves that side lit alone, even though its lamp was already on.
    const std::vector<Step> steps = {
        {"right on", &Bus::ToggleSeinKanan, false, true, false},
        {"left takes over", &Bus::ToggleSeinKiri, true, false, false},
        {"left off", &Bus::ToggleSeinKiri, false, false, false},
        {"hazards on", &Bus::ToggleEmergency, true, true, true},
        {"right while hazards: hazards off, right on", &Bus::ToggleSeinKanan, false, true, false},
        {"hazards on again", &Bus::ToggleEmergency, true, true, true},
        {"left while hazards", &Bus::ToggleSeinKiri, true, false, false},
        {"hazards on", &Bus::ToggleEmergency, true, true, true},
        {"hazards off", &Bus::ToggleEmergency, false, false, false},
    };
    for (const auto& s : steps) {
        (b->*s.op)();
        EXPECT_EQ(b->seinKiri->activeSelf(), s.left) << s.what;
        EXPECT_EQ(b->binarSeinKiri->activeSelf(), s.left) << s.what;
        EXPECT_EQ(b->seinKanan->activeSelf(), s.right) << s.what;
        EXPECT_EQ(b->binarSeinKanan->activeSelf(), s.right) << s.what;
        EXPECT_EQ(b->emergency, s.hazard) << s.what;
    }
}

TEST_F(BusElementTest, HornsPlayTheChosenItemsAndCutTheOneStillSounding) {
    ESM::Klakson(2);
    auto rig = MakeBus();
    Bus::OnParumba += &Parumba;
    rig.bus->KlaksonOn();
    rig.bus->Parumba1On();
    rig.bus->Parumba2On();
    ASSERT_EQ(sounds->played.size(), 3u);
    // The saved horn number counts from zero and the sound item from one, so choice 2 plays
    // "Klakson-3".
    EXPECT_EQ(sounds->played[0].item, "Klakson-3");
    EXPECT_EQ(sounds->played[1].item, "Parumba-1");
    EXPECT_EQ(sounds->played[2].item, "Parumba-2");
    // Every horn first stops its own category, so the second Parumba cuts the first but neither
    // touches the Klakson. The event log shows two entries because the Klakson raises no
    // OnParumba.
    EXPECT_EQ(sounds->stoppedCategories, (std::vector<std::string>{"Klakson", "Parumba", "Parumba"}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"OnParumba", "OnParumba"}));
}

TEST_F(BusElementTest, StrobeButtonWorksOnlyWithAnUnlockedStrobeChosen) {
    auto rig = MakeBus();
    auto* b = rig.bus;
    b->strobo = world().CreateObject("Strobo", rig.root);
    b->strobo->SetActive(false);
    b->stroboController = b->strobo->AddComponent<StroboController>();
    auto* anim = world().CreateObject("StroboAnim", rig.root)->AddComponent<engine::Animator>();
    b->stroboController->stroboAnim = {anim};

    // Choosing and unlocking are stored separately, and the button needs both. After the refused
    // press the object stays hidden and the animator keeps its 0.
    ESM::USED_STROBO(2);  // chosen but not unlocked
    b->ToggleStrobo();
    EXPECT_FALSE(b->strobo->activeSelf());
    EXPECT_EQ(anim->GetInteger("intVariation"), 0);

    // The unlock key is made for one strobe number, here the same 2 that was chosen above. The
    // next press shows the object and passes that number on to the animator.
    store().Save(ESM::UnlockKey(ESM::UNLOCKED_STROBO, 2), true);
    b->ToggleStrobo();
    EXPECT_TRUE(b->strobo->activeSelf());
    EXPECT_EQ(anim->GetInteger("intVariation"), 2);
    b->stroboController->SetVariation(-1);  // no strobe chosen: nothing changes
    EXPECT_EQ(anim->GetInteger("intVariation"), 2);
    b->ToggleStrobo();
    EXPECT_FALSE(b->strobo->activeSelf());
}

TEST_F(BusElementTest, WiperFlagFlips) {
    auto rig = MakeBus();
    Bus::ToggleWiper();
    EXPECT_TRUE(rig.bus->wiperAnim->GetBool("BoolOn"));
    Bus::ToggleWiper();
    EXPECT_FALSE(rig.bus->wiperAnim->GetBool("BoolOn"));
}

TEST_F(BusElementTest, GarageChoicesAreAppliedWhenEnabled) {
    ESM::IsSDD(true);
    ESM::Livery(1);
    ESM::Velg(2);
    ESM::FRONT_BUMPER(1);
    ESM::REAR_BUMPER(-1);
    auto& w = world();
    auto* root = w.CreateObject("Bus");
    // The object stays inactive while the parts are assigned, because the garage choices are
    // applied when it becomes active. Enabled earlier, the bus would find no materials, meshes or
    // renderers to put them on.
    root->SetActive(false);
    auto* b = root->AddComponent<Bus>();
    b->bodySHD = w.CreateObject("SHD", root);
    b->liveryMaterial = std::make_shared<engine::Material>();
    b->kacaMaterial = std::make_shared<engine::Material>();
    b->velgMaterial = std::make_shared<engine::Material>();
    b->livery = {std::make_shared<engine::Texture>(), std::make_shared<engine::Texture>()};
    b->velgOffset = {{0, 0}, {0.25f, 0}, {0.5f, 0}};
    b->bumperFront = {std::make_shared<engine::Mesh>(), std::make_shared<engine::Mesh>()};
    b->frontBumperMeshFilter = w.CreateObject("FrontBumper", root)->AddComponent<engine::MeshRenderer>();
    b->rearBumperMeshFilter = w.CreateObject("RearBumper", root)->AddComponent<engine::MeshRenderer>();
    // Hidden beforehand, so that the check below shows that a chosen bumper also makes its object
    // visible. The rear choice of -1 means none and hides the rear object, which starts out
    // visible.
    b->frontBumperMeshFilter->go().SetActive(false);
    root->SetActive(true);

    EXPECT_FALSE(b->bodySHD->activeSelf());
    EXPECT_EQ(b->passengerFee, 350);
    EXPECT_EQ(b->liveryMaterial->mainTexture, b->livery[1]);
    EXPECT_EQ(b->kacaMaterial->mainTexture, b->livery[1]);
    EXPECT_EQ(b->velgMaterial->textureOffset, engine::Vec2(0.5f, 0));
    EXPECT_EQ(b->frontBumperMeshFilter->mesh, b->bumperFront[1]);
    EXPECT_TRUE(b->frontBumperMeshFilter->go().activeSelf());
    EXPECT_FALSE(b->rearBumperMeshFilter->go().activeSelf());
}

TEST_F(BusElementTest, MirrorAndFlaresFollowTheCameraView) {
    ESM::Spion(true);
    auto rig = MakeBus();
    auto* b = rig.bus;
    b->sideMirror = world().CreateObject("Mirror", rig.root);
    b->lightFlare1 = world().CreateObject("Flare1", rig.root);
    b->lightFlare2 = world().CreateObject("Flare2", rig.root);
    // The cab view shows the mirror and hides the flares; the orbit view does the opposite. The
    // checks follow at once, with no frame stepped, so the bus reacts to the camera change itself.
    rig.cam->SwitchCamera(vehicle::VehicleCamera::Cab);
    EXPECT_TRUE(b->sideMirror->activeSelf());
    EXPECT_FALSE(b->lightFlare1->activeSelf());
    rig.cam->SwitchCamera(vehicle::VehicleCamera::Orbit);
    EXPECT_FALSE(b->sideMirror->activeSelf());
    EXPECT_TRUE(b->lightFlare2->activeSelf());
}

// Each drive adds its own span; the stored counts are not carried into the next unit.
TEST_F(BusElementTest, EachDriveAddsItsPlayTimeAndSavesTheTrip) {
    const auto t0 = local_time::Make(2026, 12, 23, 8, 0, 0);
    for (int drive = 0; drive < 3; ++drive) {
        // Each drive starts at the same fixed time and ends 40 s later, so three drives make 3 *
        // 40 = 120 s. The total comes from adding up spans, not from the clock of the last drive.
        local_time::SetFixedNow(t0);
        auto rig = MakeBus();
        Frames(1);
        local_time::SetFixedNow(t0 + std::chrono::seconds(40));
        Bus::IncreaseParumbaScore(1);
        Board(2);
        rig.bus->totalDistance = 0.75f;
        // Removing the bus is what saves the trip and adds the play time. The camera is a separate
        // root object and has to be removed as well, because MakeBus creates a new one for the
        // next drive.
        world().DestroyImmediate(rig.root);
        world().DestroyImmediate(rig.cam->gameObject());
    }
    EXPECT_EQ(store().LoadInt(ESM::PLAYTIMESECOND), 120);
    EXPECT_EQ(ESM::PlayTime(), std::chrono::minutes(2));
    EXPECT_EQ(store().LoadFloat(ESM::LAST_DISTANCE), 0.75f);
    // Play time adds up over the drives, but the trip values are those of the last bus alone: 2
    // passengers, not 6, and a count of 1, not 3.
    EXPECT_EQ(store().LoadInt(ESM::LAST_PASSENGER), 2);
    EXPECT_EQ(store().LoadInt(ESM::LAST_PARUMBA), 1);
    EXPECT_TRUE(store().LoadFloat(ESM::LAST_FUEL).has_value());
}

// Passengers leave one every half second, starting half a second after the trip end.
TEST_F(BusElementTest, PassengersGetOffOneEveryHalfSecondAtTheTerminal) {
    MakeBus();
    std::vector<PassengerBehaviour*> riders;
    for (int i = 0; i < 3; ++i) {
        auto* p = world().CreateObject("Passenger")->AddComponent<PassengerBehaviour>();
        p->SitOnBus();
        riders.push_back(p);
    }
    ASSERT_EQ(Bus::TotalPassenger(), 3);
    GM::EndTrip();
    auto dropped = [&] {
        int n = 0;
        for (auto* p : riders) n += p->isDrop;
        return n;
    };
    EXPECT_EQ(dropped(), 0);
    // The checks lie about 0.05 s to either side of a half second or just after it, at 0.45, 0.55,
    // 1.05 and 1.55 s, so rounding in the frame times cannot change a count.
    world().Advance(0.45f);
    EXPECT_EQ(dropped(), 0);
    world().Advance(0.1f);
    EXPECT_EQ(dropped(), 1);
    world().Advance(0.5f);
    EXPECT_EQ(dropped(), 2);
    world().Advance(0.5f);
    EXPECT_EQ(dropped(), 3);
}

TEST_F(BusElementTest, SpawnBusPlacesTheBusAndShowsCameraAndHud) {
    auto rig = MakeBus();
    // Switched off first so that the check shows SpawnBus turning it on; the canvas is already
    // hidden by the fixture.
    rig.cam->go().SetActive(false);
    const engine::Quat rot = glm::angleAxis(glm::radians(45.0f), engine::kUp);
    Bus::SpawnBus({5, 0, -3}, rot);
    EXPECT_EQ(rig.root->position(), engine::Vec3(5, 0, -3));
    EXPECT_TRUE(rig.cam->go().activeSelf());
    EXPECT_TRUE(rig.bus->uiCanvas->activeSelf());
}

TEST_F(BusElementTest, ContinueLastSessionSeatsTheSavedPassengersAndPlacesTheBus) {
    // Static because the manager holds a pointer to the prefab, which must stay valid for as long
    // as the manager can use it.
    static const engine::Prefab rider{"Rider", [](engine::World& w) {
                                          auto* o = w.CreateObject("Rider");
                                          o->AddComponent<PassengerBehaviour>();
                                          return o;
                                      }};
    world().CreateObject("AIManager")->AddComponent<AIManager>()->passengers = {&rider};
    auto rig = MakeBus();
    // Written after the bus was built: ContinueLastSession reads these values when it is called,
    // not when the bus is enabled.
    store().Save(ESM::LAST_DISTANCE, 0.5f);
    store().Save(ESM::LAST_PASSENGER, 3);
    store().Save(ESM::LAST_PARUMBA, 4);
    ESM::LastPosition({1, 2, 3});
    rig.cam->go().SetActive(false);

    Bus::ContinueLastSession();
    // The saved distance is the integrated one, so 0.5 is shown as 0.5 * 16 = 8.
    EXPECT_FLOAT_EQ(Bus::TotalDistance(), 8.0f);
    EXPECT_EQ(Bus::TotalPassenger(), 3);
    // Seats taken and passenger objects are checked separately, because a restored rider must both
    // occupy a seat and hang below the bus.
    EXPECT_EQ(rig.root->GetComponentsInChildren<PassengerBehaviour>().size(), 3u);
    EXPECT_EQ(Bus::ParumbaCount(), 4);
    EXPECT_EQ(rig.root->position(), engine::Vec3(1, 2, 3));
    EXPECT_TRUE(rig.cam->go().activeSelf());
}

TEST_F(BusElementTest, ASavedTripAndScoresAreTrustedNoFurtherThanTheBusAndTheWalletHold) {
    static const engine::Prefab rider{"Rider", [](engine::World& w) {
                                          auto* o = w.CreateObject("Rider");
                                          o->AddComponent<PassengerBehaviour>();
                                          return o;
                                      }};
    world().CreateObject("AIManager")->AddComponent<AIManager>()->passengers = {&rider};
    auto rig = MakeBus(20);
    store().Save(ESM::LAST_PASSENGER, 2000000000);
    store().Save(ESM::LAST_PARUMBA, 2000000000);
    store().Save(ESM::LAST_DISTANCE, -50.0f);
    Bus::ContinueLastSession();
    // Limit() is the number of seats held back for the body, so a body that holds back 8 leaves
    // 12. The saved two billion must stop there, both in the count and in the objects created.
    const int capacity = 20 - rig.bus->chairs->Limit();
    EXPECT_EQ(Bus::TotalPassenger(), capacity);
    EXPECT_EQ(static_cast<int>(rig.root->GetComponentsInChildren<PassengerBehaviour>().size()), capacity);
    EXPECT_EQ(Bus::ParumbaCount(), Bus::kMaxParumbaCount);
    EXPECT_EQ(Bus::ParumbaBonus(), Bus::kMaxParumbaCount * Bus::kParumbaBonus);
    EXPECT_FLOAT_EQ(Bus::Distance(), 0.0f);

    // Scores from arguments: a negative one counts nothing, a huge one stops at the ceiling.
    rig.bus->parumbaCount = 0;
    Bus::IncreaseParumbaScore(-5);
    EXPECT_EQ(Bus::ParumbaCount(), 0);
    Bus::IncreaseParumbaScore(30000000);
    // Repeated because the ceiling has to hold for the running sum as well, not just for a single
    // large argument.
    Bus::IncreaseParumbaScore(30000000);
    EXPECT_EQ(Bus::ParumbaCount(), Bus::kMaxParumbaCount);
    EXPECT_EQ(Bus::ParumbaBonus(), Bus::kMaxParumbaCount * Bus::kParumbaBonus);
    // With twelve or so passengers the product is far beyond a 32-bit int, as even two times two
    // billion is. The result must be the wallet's maximum, not a wrapped or negative amount.
    rig.bus->passengerFee = 2000000000;
    EXPECT_EQ(Bus::PassengerBonus(), MoneyManager::MAX_MONEY);
    rig.bus->bonusDistance = 2000000000;
    // A float this large does not fit an int, and converting it directly is undefined in C++, so
    // the limit has to apply before the conversion.
    rig.bus->totalDistance = 1e30f;
    EXPECT_EQ(Bus::DistanceBonus(), MoneyManager::MAX_MONEY);
}

TEST_F(BusElementTest, ASavedFuelBelowEmptyOrBeyondAFreshTankGivesAFreshTank) {
    for (float saved : {1e30f, -3.0f}) {
        // Saved anew in each round before the bus is built. The bus of the previous round stored
        // its own level when it was destroyed, which would otherwise be the one loaded.
        store().Save(ESM::LAST_FUEL, saved);
        auto rig = MakeBus();
        Frames(1);
        EXPECT_GT(Bus::Fuel(), 99.0f) << saved;
        EXPECT_LE(Bus::Fuel(), 100.0f) << saved;
        world().DestroyImmediate(rig.root);
        Frames(1);
    }
}

}  // namespace
