/*
 * Checks how the driving HUD starts from saved options and how it answers its controls afterwards.
 * Tests put values in the save store or settings first, then call StartHud(), which builds the HUD
 * and runs the first frame in which those values are applied. Results are read back from the
 * widgets, the store, the vehicle and audio state, and the event values that free-function
 * listeners collect in file-level variables. Since start-up raises events of its own, tests clear
 * those variables before an action whose events they compare exactly.
 */
#include "hud/ui_manager.h"

#include <memory>
#include <vector>

#include "content/hud/driving_hud.h"
#include "content/hud/hud_names.h"
#include "core/bus_element_assistant.h"
#include "platform/audio.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "presentation/localization_manager.h"
#include "testkit/testkit.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The listeners are plain functions, so what they record lives at file level. It lasts from one
// test to the next and has to be emptied in SetUp.
std::vector<int> qualities;
std::vector<bool> reverses;
std::vector<bool> mutes;
int trees = 0;
void OnQuality(int q) {
    qualities.push_back(q);
}
void OnReverse(bool b) {
    reverses.push_back(b);
}
void OnMute(bool b) {
    mutes.push_back(b);
}
void OnTree() {
    ++trees;
}

// The driving HUD as the scene builds it, with listeners on its events.
class HudTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto backend = std::make_unique<audio::RecordingBackend>();
        sound = backend.get();
        audio::Install(std::move(backend));
        qualities.clear();
        reverses.clear();
        mutes.clear();
        trees = 0;
        // Subscribing before any HUD exists lets the tests see the events raised during start-up
        // as well as later ones.
        UIManager::OnQualitySet += &OnQuality;
        UIManager::OnReverse += &OnReverse;
        UIManager::OnMute += &OnMute;
        UIManager::OnTreeToggle += &OnTree;
    }
    // Builds the HUD and runs its first frame.
    UIManager* StartHud() {
        // Options must be saved before this call, because the HUD reads them while it starts.
        // Named() needs `hud`, so it may be used only afterwards.
        hud = content::BuildDrivingHud(world());
        Frames(1);
        return UIManager::Instance;
    }
    engine::GameObject* Named(const char* name) const { return hud->FindDeep(name); }

    audio::RecordingBackend* sound = nullptr;
    engine::GameObject* hud = nullptr;
};

TEST_F(HudTest, StartUpLaysOutTheSavedControlLayout) {
    struct Expect {
        Vec2 anchor;
        Vec2 position;
    };
    struct Case {
        bool reversed;
        Expect gas, brake, direction;
    };
    // An anchor x of 1 ties a control to the right edge, where a negative offset points inwards.
    // Reversing moves the pedals from left to right and the direction control the other way, but
    // gas stays to the right of the brake in both layouts: -123 against -343, and 343 against 123.
    // The heights do not change.
    const Case cases[] = {
        {true, {{1, 0}, {-123, 186.4f}}, {{1, 0}, {-343, 158.1f}}, {{0, 0}, {220, 227}}},
        {false, {{0, 0}, {343, 186.4f}}, {{0, 0}, {123, 158.1f}}, {{1, 0}, {-220, 227}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reversed);
        save::Store().Save("reverse", c.reversed);
        // SetUp does not run between the rounds, so the event of the previous layout has to be
        // dropped here.
        reverses.clear();
        UIManager* ui = StartHud();
        auto check = [](const engine::RectTransform* r, const Expect& e) {
            EXPECT_EQ(r->anchorMin, e.anchor);
            // Both anchors must be equal; if they differed, the control would stretch with the
            // screen instead of keeping its size.
            EXPECT_EQ(r->anchorMax, e.anchor);
            EXPECT_EQ(r->anchoredPosition, e.position);
        };
        check(ui->gasControl, c.gas);
        check(ui->brakeControl, c.brake);
        check(ui->directionControl, c.direction);
        EXPECT_EQ(ui->positionToggle[0]->isOn(), c.reversed);
        EXPECT_EQ(ui->positionToggle[1]->isOn(), !c.reversed);
        EXPECT_EQ(reverses, std::vector<bool>{c.reversed});  // raised once, by the layout step
        // The default is the opposite of the expected value, so a missing entry fails the check
        // instead of passing by chance.
        EXPECT_EQ(save::Store().Load<bool>("reverse", !c.reversed), c.reversed);
        // The next round builds another HUD in the same world, so this one has to go first.
        world().DestroyImmediate(hud);
    }
}

TEST_F(HudTest, PlayerLayoutChoiceRelaysTheControls) {
    save::Store().Save("reverse", false);
    UIManager* ui = StartHud();
    // Drops the event raised by start-up, leaving only what the click causes.
    reverses.clear();
    ui->optionGO->SetActive(true);
    EXPECT_TRUE(ui->positionToggle[0]->Click());
    // Two toggles change state with this click, yet the layout event must be raised just once.
    EXPECT_EQ(reverses, std::vector<bool>{true});
    EXPECT_FALSE(ui->positionToggle[1]->isOn());
    EXPECT_EQ(ui->gasControl->anchorMin, Vec2(1, 0));
    EXPECT_TRUE(save::Store().Load<bool>("reverse", false));
}

TEST_F(HudTest, StartUpEndsAtTheLowQualityLevel) {
    // The saved level is applied first and then replaced by the start level, 0 here, in the store
    // as well as on screen. The player's saved 2 is therefore gone after start-up.
    save::Store().Save("quality", 2);
    UIManager* ui = StartHud();
    EXPECT_EQ(save::Store().Load<int>("quality", -1), 0);
    ASSERT_FALSE(qualities.empty());
    EXPECT_EQ(qualities.front(), 2);  // the saved level's toggle ran its binding first
    EXPECT_EQ(qualities.back(), 0);
    // The option shows the level in force.
    EXPECT_TRUE(ui->highGraphicToggle[0]->isOn());
    EXPECT_FALSE(ui->highGraphicToggle[1]->isOn());
    EXPECT_FALSE(ui->highGraphicToggle[2]->isOn());
}

// A program that asks for another start level gets it, and the option shows it and changes it.
TEST_F(HudTest, StartUpAppliesTheLevelTheProgramAsksForAndTheOptionChangesIt) {
    save::Store().Save("quality", 1);
    // Has to be set before StartHud(), as the level is applied during start-up. It wins over the
    // saved level 1.
    UIManager::startQuality = 2;
    UIManager* ui = StartHud();
    EXPECT_EQ(qualities.back(), 2);
    EXPECT_EQ(save::Store().Load<int>("quality", -1), 2);
    EXPECT_FALSE(ui->highGraphicToggle[1]->isOn());
    EXPECT_TRUE(ui->highGraphicToggle[2]->isOn());
    ui->optionGO->SetActive(true);
    EXPECT_TRUE(ui->highGraphicToggle[0]->Click());
    EXPECT_EQ(qualities.back(), 0);
    EXPECT_FALSE(ui->highGraphicToggle[2]->isOn());
    EXPECT_EQ(save::Store().Load<int>("quality", -1), 0);
}

TEST_F(HudTest, QualityChoicesSaveAndAnnounceOnlyWhenSwitchedOn) {
    UIManager* ui = StartHud();
    struct Case {
        void (UIManager::*op)(bool);
        int level;
    };
    const Case cases[] = {
        {&UIManager::SetLowQuality, 0}, {&UIManager::SetMediumQuality, 1}, {&UIManager::SetHighQuality, 2}};
    for (const auto& c : cases) {
        // 7 is not one of the three levels, so any write during the call with false would show up.
        // That call stands for a toggle being switched off, which must neither save nor announce
        // its level.
        save::Store().Save("quality", 7);
        qualities.clear();
        (ui->*c.op)(false);
        EXPECT_TRUE(qualities.empty());
        EXPECT_EQ(save::Store().Load<int>("quality", -1), 7);
        (ui->*c.op)(true);
        EXPECT_EQ(qualities, std::vector<int>{c.level});
        EXPECT_EQ(save::Store().Load<int>("quality", -1), c.level);
    }
}

TEST_F(HudTest, OpacityCyclesHalfNoneFull) {
    UIManager* ui = StartHud();
    std::vector<float> seen;
    // The HUD starts fully opaque; the fourth press shows that the cycle wraps round to 0.5. All
    // three values are exact in floating point, so comparing them with == works.
    for (int i = 0; i < 4; ++i) {
        ui->ToggleHUDVisibility();
        seen.push_back(ui->hudGroup->alpha);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0, 1, 0.5f}));
}

TEST_F(HudTest, GearIndicatorFlipsAndFlipsBack) {
    UIManager* ui = StartHud();
    const Vec3 first = ui->gear->go().localScale;
    const std::string firstLetter = ui->gearText->text;
    UIManager::ReverseGearIcon();
    // The icon is mirrored by negating y alone, and the letter's object ends with the same scale
    // as the icon. A second call negates y again, which brings back the first scale exactly.
    EXPECT_EQ(ui->gear->go().localScale, Vec3(first.x, -first.y, first.z));
    EXPECT_EQ(ui->gearText->go().localScale, ui->gear->go().localScale);
    EXPECT_EQ(ui->gearText->text, "R");
    EXPECT_EQ(ui->gearText->color, engine::Color(1, 0, 0, 1));
    UIManager::ReverseGearIcon();
    EXPECT_EQ(ui->gear->go().localScale, first);
    EXPECT_EQ(ui->gearText->text, firstLetter);
    EXPECT_EQ(ui->gearText->text, "D");
    EXPECT_EQ(ui->gearText->color, engine::Color(0, 1, 0, 1));
}

TEST_F(HudTest, FocusLossPausesAndOpensTheOptions) {
    UIManager* ui = StartHud();
    EXPECT_FALSE(ui->optionGO->activeSelf());
    world().SetApplicationFocus(false);
    // Pausing slows time to 0.01 instead of stopping it, so waits in game time still creep
    // forward.
    EXPECT_FLOAT_EQ(world().timeScale(), 0.01f);
    EXPECT_TRUE(ui->optionGO->activeSelf());
    world().SetApplicationFocus(true);
    Frames(3);
    EXPECT_FLOAT_EQ(world().timeScale(), 0.01f);  // paused until the player resumes
    EXPECT_TRUE(Named(content::hud::kResume)->GetComponent<engine::Button>()->Click());
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
    EXPECT_FALSE(ui->optionGO->activeSelf());
}

TEST_F(HudTest, PauseAndDoorCloseSetTheTimeScale) {
    UIManager* ui = StartHud();
    ui->TogglePause(true);
    EXPECT_FLOAT_EQ(world().timeScale(), 0.01f);
    // Restores full speed by itself, without TogglePause(false) having been called first.
    ui->ShowCountJL();
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
    ui->TogglePause(true);
    ui->TogglePause(false);
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
}

TEST_F(HudTest, CameraViewsSwapDashboardAndDriverIndicatorsOnlyWhileEnabled) {
    UIManager* ui = StartHud();
    vehicle::VehicleCamera::OnCabinCamera.Raise();
    EXPECT_FALSE(ui->dashboardGO->activeSelf());
    EXPECT_TRUE(ui->supirIndicatorGO->activeSelf());
    vehicle::VehicleCamera::OnTopCamera.Raise();
    EXPECT_TRUE(ui->dashboardGO->activeSelf());
    EXPECT_FALSE(ui->supirIndicatorGO->activeSelf());

    // The top view was raised last, so the dashboard is showing. A cabin event that still reached
    // the disabled HUD would hide it; the zero counts confirm that both subscriptions are gone.
    ui->SetEnabled(false);
    vehicle::VehicleCamera::OnCabinCamera.Raise();
    EXPECT_TRUE(ui->dashboardGO->activeSelf());
    EXPECT_FALSE(ui->supirIndicatorGO->activeSelf());
    EXPECT_EQ(vehicle::VehicleCamera::OnCabinCamera.Count(), 0u);
    EXPECT_EQ(vehicle::VehicleCamera::OnTopCamera.Count(), 0u);
}

TEST_F(HudTest, DashboardSlidesOutAndBack) {
    UIManager* ui = StartHud();
    ui->ToggleDashboardUI();
    // Both directions use the one state "DashboardUI": a multiplier of 1 plays it forwards from
    // 0.25, and -1 plays it backwards from 0.5. No frame runs between the calls and the checks, so
    // the times read are exactly the starting points.
    EXPECT_EQ(ui->dashboardAnim->GetFloat("FloatMultiplier"), 1.0f);
    EXPECT_TRUE(ui->dashboardAnim->IsInState("DashboardUI"));
    EXPECT_FLOAT_EQ(ui->dashboardAnim->GetCurrentState().normalizedTime, 0.25f);
    EXPECT_TRUE(ui->supirIndicatorGO->activeSelf());
    ui->ToggleDashboardUI();
    EXPECT_EQ(ui->dashboardAnim->GetFloat("FloatMultiplier"), -1.0f);
    EXPECT_FLOAT_EQ(ui->dashboardAnim->GetCurrentState().normalizedTime, 0.5f);
    EXPECT_FALSE(ui->supirIndicatorGO->activeSelf());
}

TEST_F(HudTest, StartUpAppliesTheSavedOptions) {
    save::Store().Save("mute", true);
    save::Store().Save("spion", true);
    save::Store().Save("notification", false);
    save::Store().Save("steer", 1);
    engine::Settings().SetInt("Localization", 1);
    UIManager* ui = StartHud();
    EXPECT_TRUE(ui->muteSoundToggle->isOn());
    EXPECT_TRUE(ui->spionToggle->isOn());
    EXPECT_FALSE(ui->notifToggle->isOn());
    EXPECT_TRUE(audio::Manager().muted());
    EXPECT_TRUE(ui->languageToggle[1]->isOn());
    EXPECT_FALSE(ui->languageToggle[0]->isOn());
    EXPECT_TRUE(ui->steerToggle[1]->isOn());
    EXPECT_EQ(vehicle::SteeringSettings::Method(), 1);
    EXPECT_TRUE(Named(content::hud::kSteeringWheel)->activeSelf());
    // Checked through the hierarchy, so the steering button counts as hidden even when it is a
    // parent that was switched off.
    EXPECT_FALSE(Named(content::hud::kSteerLeft)->activeInHierarchy());
}

TEST_F(HudTest, DamagedSavedChoicesAreSkipped) {
    // None of these values matches an existing toggle, so start-up must not use them as an index.
    // For steering and language no toggle is switched on, while quality is replaced by the start
    // level anyway.
    save::Store().Save("quality", 9);
    save::Store().Save("steer", -3);
    engine::Settings().SetInt("Localization", 5);
    UIManager* ui = StartHud();
    for (auto* group : {&ui->steerToggle, &ui->languageToggle})
        for (auto* t : *group) EXPECT_FALSE(t->isOn());
    EXPECT_EQ(save::Store().Load<int>("quality", -1), 0);  // start-up still ends at the low level
    EXPECT_TRUE(ui->highGraphicToggle[0]->isOn());
    EXPECT_EQ(qualities.back(), 0);
}

TEST_F(HudTest, MuteSavesMutesAnnouncesAndClicks) {
    UIManager* ui = StartHud();
    for (bool b : {true, false}) {
        mutes.clear();
        sound->played.clear();
        ui->SetMute(b);
        EXPECT_EQ(save::Store().Load<bool>("mute", !b), b);
        EXPECT_EQ(audio::Manager().muted(), b);
        EXPECT_EQ(mutes, std::vector<bool>{b});
        // The click is recorded in both rounds, so it is played even when the call has just muted
        // the sound.
        ASSERT_EQ(sound->played.size(), 1u);
        EXPECT_EQ(sound->played[0].item, "Button_OK");
    }
}

TEST_F(HudTest, SteeringChoiceSetsThePackageAndIsSaved) {
    UIManager* ui = StartHud();
    // 1 selects the wheel and 2 the tilt. Going on to 0 checks that the earlier flags are cleared,
    // and 5 shows that an unknown method switches both off but is still saved as given.
    for (int method : {1, 2, 0, 5}) {
        ui->SelectSteerMethod(method);
        EXPECT_EQ(vehicle::SteeringSettings::useSteeringWheel.get(), method == 1);
        EXPECT_EQ(vehicle::SteeringSettings::useTilt.get(), method == 2);
        EXPECT_EQ(save::Store().Load<int>("steer", -1), method);
    }
}

TEST_F(HudTest, FreeAreaTouchIsSharedWithTheCamera) {
    UIManager* ui = StartHud();
    world().input().touches.resize(2);
    ui->ToggleTouch(true);
    EXPECT_TRUE(UIManager::IsTouch());
    // The stored value is itself a function: get() fetches it and the second pair of brackets
    // calls it. It must agree with IsTouch().
    EXPECT_TRUE(vehicle::VehicleCamera::freeAreaTouched.get()());
    // With two touches on the screen the index becomes 2, the number of touches at the time of the
    // call.
    EXPECT_EQ(vehicle::VehicleCamera::touchIndex.get(), 2);
    world().input().touches.clear();
    ui->ToggleTouch(false);
    EXPECT_FALSE(UIManager::IsTouch());
    EXPECT_EQ(vehicle::VehicleCamera::touchIndex.get(), 2);  // kept from the touch
}

TEST_F(HudTest, OptionsAndTreesAreSavedAndRaised) {
    UIManager* ui = StartHud();
    ui->SetSpion(true);
    ui->SetNotif(false);
    EXPECT_TRUE(save::Store().Load<bool>("spion", false));
    EXPECT_FALSE(save::Store().Load<bool>("notification", true));
    // Each call raises the event, whichever way the trees were before, so two calls count as two.
    ui->ToggleTree();
    ui->ToggleTree();
    EXPECT_EQ(trees, 2);
    auto* panel = ui->optionGO;
    ui->ToggleObject(panel);
    EXPECT_TRUE(panel->activeSelf());
    ui->ToggleObject(panel);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(HudTest, PowerButtonShowsTheEngineStateWhenItsWaitEnds) {
    UIManager* ui = StartHud();
    // The bus appears after the HUD has started, so the HUD cannot have picked up its engine
    // during start-up.
    auto* busObj = world().CreateObject("Bus");
    auto* car = busObj->AddComponent<vehicle::CarController>();  // its engine runs from the start
    busObj->AddComponent<BusElementAssistant>()->vehicle = car;
    // A made-up sprite name makes the first change visible, whichever picture is chosen.
    ui->powerBtnImg->sprite = "untouched";

    ui->TogglePowerButton();
    Frames(80);  // 1.33 s
    EXPECT_EQ(ui->powerBtnImg->sprite, "untouched");
    // 92 frames are about 1.53 s, so the wait must end between 1.33 s and that point. A running
    // engine then shows the powerOff picture.
    Frames(12);
    EXPECT_EQ(ui->powerBtnImg->sprite, ui->powerOff);

    // Two presses half a second apart: each sets the picture from the engine as its own wait ends.
    ui->TogglePowerButton();
    Frames(30);
    ui->TogglePowerButton();
    car->KillEngine();
    // The first press is now 95 frames old, about 1.58 s, and its wait has ended with the engine
    // off. The second is only 65 frames old, about 1.08 s, and is still waiting. After 30 more
    // frames it ends too and finds the engine running again.
    Frames(65);
    EXPECT_EQ(ui->powerBtnImg->sprite, ui->powerOn);
    car->StartEngine();
    Frames(30);
    EXPECT_EQ(ui->powerBtnImg->sprite, ui->powerOff);

    // Paused, game time hardly moves.
    ui->TogglePause(true);
    ui->TogglePowerButton();
    car->KillEngine();
    // Two seconds of frames at a time scale of 0.01 are about 0.02 s of game time, far short of
    // the wait. The picture therefore stays at powerOff although the engine has been stopped.
    Frames(120);
    EXPECT_EQ(ui->powerBtnImg->sprite, ui->powerOff);
}

}  // namespace
