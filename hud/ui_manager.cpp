/*
 * Connects the driving HUD to the rest of the game, apart from the trip dialogs. Awake publishes
 * the instance that the static helpers go through, OnEnable restores the steering method and
 * subscribes to game and camera events, and Start restores the other options. From then on control
 * calls become saved settings, static events or calls on the bus, while incoming events change
 * labels, pictures and panels. Quality, mute and layout changes are saved before their event is
 * raised, so a listener that reads the store finds the new value. Pausing, losing focus and
 * closing the door all work through the one time scale of the world.
 */
#include "hud/ui_manager.h"

#include <algorithm>

#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "passengers/intererior_chair.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "presentation/localization_manager.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr engine::Color kForwardGreen{0, 1, 0, 1};
constexpr engine::Color kReverseRed{1, 0, 0, 1};
// The sign of this animator parameter is also the only record of which way the dashboard last
// moved; see ToggleDashboardUI.
constexpr const char* kMultiplier = "FloatMultiplier";
constexpr const char* kDashboardState = "DashboardUI";

// Switches on the toggle of a saved choice. The saved value comes from the player's store, so a value
// with no toggle (an edited or damaged store) is reported and skipped rather than indexed.
void SwitchOn(const std::vector<engine::Toggle*>& toggles, int index, const char* what) {
    // The null test comes last because it indexes the vector: with three toggles, -1 and 3 are
    // stopped by the range tests before it.
    if (index < 0 || index >= static_cast<int>(toggles.size()) || !toggles[static_cast<std::size_t>(index)]) {
        engine::log::Error("UIManager: no {} toggle for the saved value {}", what, index);
        return;
    }
    toggles[static_cast<std::size_t>(index)]->SetIsOn(true);
}

void Show(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

// Both anchors go to the same corner, so the position is an offset from that corner: x is positive
// from a left corner and negative from a right one.
void Place(engine::RectTransform* control, Vec2 anchor, Vec2 position) {
    if (!control) return;
    control->anchorMin = anchor;
    control->anchorMax = anchor;
    control->anchoredPosition = position;
}

}  // namespace

// Answers false when no HUD lives, so callers need no check of their own.
bool UIManager::IsTouch() {
    return Instance && Instance->isTouchEmptyArea;
}

// --- Lifecycle ---------------------------------------------------------------------------------------

void UIManager::Awake() {
    Instance = this;
    // The callback captures nothing and goes through the static IsTouch. It can therefore stay
    // registered after this HUD is destroyed; it then reports no touch until another HUD sets
    // Instance.
    vehicle::VehicleCamera::freeAreaTouched = [] { return IsTouch(); };
}

void UIManager::OnEnable() {
    const int steer = EasySaveManager::SteerInput();
    SwitchOn(steerToggle, steer, "steering");
    // Applies the method directly instead of relying on the toggle's binding, which may have
    // nothing to report if the toggle was already on.
    SelectSteerMethod(steer);

    // These events are static and outlive the component. Each handler added here needs its
    // counterpart in OnDisable; without it the event would keep calling a HUD that is disabled or
    // gone, and enabling again would add the handler twice.
    GameManager::OnTripEnd += engine::Handler<>::Bind<&UIManager::ShowResult>(this);
    GameManager::OnTilangStart += engine::Handler<>::Bind<&UIManager::ShowTilang>(this);
    GameManager::OnEmptyFuelStart += engine::Handler<>::Bind<&UIManager::ShowEmptyFuel>(this);
    GameManager::OnTrafficStuck += engine::Handler<std::string>::Bind<&UIManager::ShowAIRemoval>(this);
    GameManager::OnTrafficEnd += engine::Handler<std::string>::Bind<&UIManager::HideAIRemoval>(this);
    GameManager::OnTollPaymentStart += engine::Handler<>::Bind<&UIManager::ShowTollPayment>(this);
    IntereriorChair::OnChairTaken += engine::Handler<>::Bind<&UIManager::UpdatePassengerLabel>(this);
    BusElementAssistant::OnDoorToggled += engine::Handler<bool>::Bind<&UIManager::OnDoorToggled>(this);

    vehicle::VehicleCamera::OnCabinCamera += engine::Handler<>::Bind<&UIManager::OnCabinCamera>(this);
    vehicle::VehicleCamera::OnTopCamera += engine::Handler<>::Bind<&UIManager::OnTopCamera>(this);
}

void UIManager::OnDisable() {
    // Each removal names the same method and object as the subscription in OnEnable; keep the two
    // lists in step.
    GameManager::OnTripEnd -= engine::Handler<>::Bind<&UIManager::ShowResult>(this);
    GameManager::OnTilangStart -= engine::Handler<>::Bind<&UIManager::ShowTilang>(this);
    GameManager::OnEmptyFuelStart -= engine::Handler<>::Bind<&UIManager::ShowEmptyFuel>(this);
    GameManager::OnTrafficStuck -= engine::Handler<std::string>::Bind<&UIManager::ShowAIRemoval>(this);
    GameManager::OnTrafficEnd -= engine::Handler<std::string>::Bind<&UIManager::HideAIRemoval>(this);
    GameManager::OnTollPaymentStart -= engine::Handler<>::Bind<&UIManager::ShowTollPayment>(this);
    IntereriorChair::OnChairTaken -= engine::Handler<>::Bind<&UIManager::UpdatePassengerLabel>(this);
    BusElementAssistant::OnDoorToggled -= engine::Handler<bool>::Bind<&UIManager::OnDoorToggled>(this);

    vehicle::VehicleCamera::OnCabinCamera -= engine::Handler<>::Bind<&UIManager::OnCabinCamera>(this);
    vehicle::VehicleCamera::OnTopCamera -= engine::Handler<>::Bind<&UIManager::OnTopCamera>(this);
}

void UIManager::OnDestroy() {
    // Clears the reference only if it is still this HUD. If the next scene's HUD has already run
    // Awake, its registration must survive the end of the old one.
    if (Instance.get() == this) Instance = nullptr;
}

void UIManager::Start() {
    SwitchOn(highGraphicToggle, EasySaveManager::Quality(), "quality");

    if (muteSoundToggle) muteSoundToggle->SetIsOn(EasySaveManager::Mute());
    if (spionToggle) spionToggle->SetIsOn(EasySaveManager::Spion());
    if (notifToggle) notifToggle->SetIsOn(EasySaveManager::Notification());

    // Applies the stored state itself, so it holds even if the scene has no mute toggle or setting
    // the toggle changed nothing.
    audio::MuteAll(EasySaveManager::Mute());

    SwitchOn(languageToggle, LocalizationManager::Localization(), "language");

    const bool reversed = EasySaveManager::ReverseControl();
    // Besides placing the controls, this raises OnReverse, so listeners learn the layout at
    // start-up as well as after a change. It also writes the value just read back to the store,
    // which leaves it as it was.
    ToggleLeftRight(reversed);
    // Exactly one of the pair is on: for a reversed layout [0] is on and [1] off.
    if (positionToggle[0]) positionToggle[0]->SetIsOn(reversed);
    if (positionToggle[1]) positionToggle[1]->SetIsOn(!reversed);

    // The driving scene starts at the low level (or the one the program asks for), whatever the
    // toggle above switched on; the option then shows the level in force.
    // Switching its toggle on applies the level through the toggle's binding (and switches the
    // others off); a toggle already on is applied directly.
    const int level = std::clamp(startQuality.get(), 0, 2);
    // The clamp turns a requested 5 into 2 and -1 into 0. The size is still tested because the
    // scene may supply fewer toggles; shown is then null and the level is applied through
    // SetQuality directly.
    engine::Toggle* shown = level < static_cast<int>(highGraphicToggle.size())
                                ? highGraphicToggle[static_cast<std::size_t>(level)]
                                : nullptr;
    if (shown && !shown->isOn())
        shown->SetIsOn(true);
    else
        SetQuality(true, level);
}

void UIManager::OnApplicationFocus(bool focused) {
    if (focused) return;  // the game stays paused until the player resumes it
    // Time is slowed, not stopped: at 0.01, one real second advances the game by a hundredth of a
    // second. Only a call that sets the scale back to 1, such as TogglePause(false), ends this.
    world().SetTimeScale(kPausedTimeScale);
    Show(optionGO, true);
}

// The dashboard and the driver-view indicators swap places with the camera. ToggleDashboardUI also
// switches the indicators, so whichever ran last decides whether they show.
void UIManager::OnCabinCamera() {
    Show(dashboardGO, false);
    Show(supirIndicatorGO, true);
}

void UIManager::OnTopCamera() {
    Show(dashboardGO, true);
    Show(supirIndicatorGO, false);
}

void UIManager::OnDoorToggled(bool opening) {
    // The door button shows what pressing it will do next; a closing door resumes the game's time.
    if (doorBtnImg) doorBtnImg->sprite = opening ? doorClose : doorOpen;
    if (!opening) ShowCountJL();
}

// --- Options -----------------------------------------------------------------------------------------

void UIManager::SelectSteerMethod(int index) {
    vehicle::SteeringSettings::SelectMethod(index);
    EasySaveManager::SteerInput(index);
}

// True slows the world to kPausedTimeScale and false sets full speed. No earlier scale is
// remembered, and there is no count of pauses, so a single false ends them all.
void UIManager::TogglePause(bool b) {
    world().SetTimeScale(b ? kPausedTimeScale : 1.0f);
}

// Moving from low to high calls this twice, with (false, 0) and (true, 2). Only the second may
// save and raise, otherwise the level being left could overwrite the new one.
void UIManager::SetQuality(bool b, int level) {
    if (!b) return;  // a quality toggle being switched off
    EasySaveManager::Quality(level);
    OnQualitySet.Raise(level);
}

void UIManager::SetLowQuality(bool b) {
    SetQuality(b, 0);
}
void UIManager::SetMediumQuality(bool b) {
    SetQuality(b, 1);
}
void UIManager::SetHighQuality(bool b) {
    SetQuality(b, 2);
}

void UIManager::SetMute(bool b) {
    EasySaveManager::Mute(b);
    audio::MuteAll(EasySaveManager::Mute());
    OnMute.Raise(b);
    // Comes after MuteAll so that, on unmuting, sound is already back when the click plays.
    audio::Play("Button_OK");
}

void UIManager::SetSpion(bool b) {
    EasySaveManager::Spion(b);
}

void UIManager::SetNotif(bool b) {
    EasySaveManager::Notification(b);
}

// Moves the pedals to one side and the steering area to the other. The pedals are not mirrored:
// normally the brake is 123 from the left edge and the gas 343, while reversed the gas is 123 from
// the right edge and the brake 343. The gas thus stays to the right of the brake in both layouts.
void UIManager::ToggleLeftRight(bool isReverse) {
    const Vec2 bottomLeft{0, 0}, bottomRight{1, 0};
    if (isReverse) {
        Place(gasControl, bottomRight, {-123.0f, 186.4f});
        Place(brakeControl, bottomRight, {-343.0f, 158.1f});
        Place(directionControl, bottomLeft, {220.0f, 227.0f});
    } else {
        Place(gasControl, bottomLeft, {343.0f, 186.4f});
        Place(brakeControl, bottomLeft, {123.0f, 158.1f});
        Place(directionControl, bottomRight, {-220.0f, 227.0f});
    }
    EasySaveManager::ReverseControl(isReverse);
    OnReverse.Raise(isReverse);
}

// --- Panels and controls -----------------------------------------------------------------------------

void UIManager::ToggleObject(engine::GameObject* obj) {
    if (obj) obj->SetActive(!obj->activeSelf());
}

void UIManager::ChangeScebe(int i) {
    world().LoadScene(i);
}

void UIManager::ToggleBusDoor() {
    BusElementAssistant::ToggleDoor();
}

void UIManager::ToggleTouch(bool b) {
    isTouchEmptyArea = b;
    // Records how many touches exist at the moment of the press. On release the index keeps its
    // last value, and only the flag tells that the area is free again.
    if (b) vehicle::VehicleCamera::touchIndex = world().input().touchCount();
}

void UIManager::UpdatePassengerLabel() {
    // The count is read from the bus each time, not incremented per event, so a missed event is
    // made good by the next one.
    const std::string count = std::to_string(BusElementAssistant::TotalPassenger());
    if (passengerLabel) passengerLabel->text = count;
    if (passengerLabel2) passengerLabel2->text = count;
}

// Flips the gear indicator, whose vertical scale is the only record of the direction. From y = 1
// the new scale is -1 and the text becomes a red "R"; the next call finds -1, restores 1 and shows
// a green "D". Since each call inverts the state, it must run once per change of direction.
void UIManager::ReverseGearIcon() {
    UIManager* ui = Instance;
    if (!ui || !ui->gear) return;
    const Vec3 old = ui->gear->go().localScale;
    const Vec3 flipped{old.x, -old.y, old.z};
    ui->gear->go().localScale = flipped;
    if (!ui->gearText) return;
    ui->gearText->go().localScale = flipped;
    // Tests the scale from before the flip: a negative old value means the icon has just been
    // turned upright.
    const bool forward = old.y < 0;
    ui->gearText->text = std::string(forward ? "D" : "R");
    ui->gearText->color = forward ? kForwardGreen : kReverseRed;
}

void UIManager::ToggleWiper() {
    BusElementAssistant::ToggleWiper();
}

void UIManager::ToggleTree() {
    OnTreeToggle.Raise();
}

// Returns at once; the picture changes later, in PowerButton.
void UIManager::TogglePowerButton() {
    StartCoroutine(PowerButton());
}

engine::Routine UIManager::PowerButton() {
    // The engine state is read only after this wait, so the picture shows what the engine does
    // then, not at the press. Overlapping waits do no harm, as each sets the picture from the
    // current state.
    co_await engine::WaitForSeconds(1.5);
    // The button shows what pressing it would do next.
    auto* car = BusElementAssistant::Vehicle();
    // Without a bus the engine counts as stopped, and the button shows powerOn.
    if (powerBtnImg) powerBtnImg->sprite = car && car->engineRunning ? powerOff : powerOn;
}

void UIManager::ToggleDashboardUI() {
    if (!dashboardAnim) return;
    // The exact comparison works because -1 has an exact float value and is what the other branch
    // writes. Any other value, including the animator's initial one, takes that branch.
    if (dashboardAnim->GetFloat(kMultiplier) == -1.0f) {
        dashboardAnim->SetFloat(kMultiplier, 1.0f);
        dashboardAnim->Play(kDashboardState, 0, 0.25f);
        Show(supirIndicatorGO, true);
    } else {
        dashboardAnim->SetFloat(kMultiplier, -1.0f);
        dashboardAnim->Play(kDashboardState, 0, 0.5f);
        Show(supirIndicatorGO, false);
    }
}

void UIManager::ToggleHUDVisibility() {
    // Steps through the opacities in a ring: 1, 0.5, 0 and back to 1. The index moves on even
    // without a hudGroup, and no object is deactivated at opacity 0.
    visibilityIndex = (visibilityIndex + 1) % static_cast<int>(hudVisibility.size());
    if (hudGroup) hudGroup->alpha = hudVisibility[static_cast<std::size_t>(visibilityIndex)];
}

void UIManager::ShowCountJL() {
    world().SetTimeScale(1.0f);
}

void UIManager::ShowAIRemoval(std::string) {
    // Nothing raises a traffic jam; the notice is never offered.
}

void UIManager::HideAIRemoval(std::string) {
    // The traffic manager has no removal in progress to end; only the notice goes.
    Show(aiRemovalAd, false);
}

// --- Registry ----------------------------------------------------------------------------------------

void UIManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SelectSteerMethod", &UIManager::SelectSteerMethod);
    e.Op("TogglePause", &UIManager::TogglePause);
    e.Op("ToggleObject", &UIManager::ToggleObject);
    e.Op("ChangeScebe", &UIManager::ChangeScebe);
    e.Op("ToggleBusDoor", &UIManager::ToggleBusDoor);
    e.Op("ToggleTouch", &UIManager::ToggleTouch);
    e.Op("UpdatePassengerLabel", &UIManager::UpdatePassengerLabel);
    // ReverseGearIcon is static, so it is registered through a member wrapper like the other
    // operations.
    e.Op("ReverseGearIcon", &UIManager::OpReverseGearIcon);
    e.Op("ToggleWiper", &UIManager::ToggleWiper);
    e.Op("ToggleTree", &UIManager::ToggleTree);
    e.Op("TogglePowerButton", &UIManager::TogglePowerButton);
    e.Op("ToggleDashboardUI", &UIManager::ToggleDashboardUI);
    e.Op("ToggleHUDVisibility", &UIManager::ToggleHUDVisibility);
    e.Op("SetLowQuality", &UIManager::SetLowQuality);
    e.Op("SetMediumQuality", &UIManager::SetMediumQuality);
    e.Op("SetHighQuality", &UIManager::SetHighQuality);
    e.Op("SetMute", &UIManager::SetMute);
    e.Op("SetSpion", &UIManager::SetSpion);
    e.Op("SetNotif", &UIManager::SetNotif);
    e.Op("ToggleLeftRight", &UIManager::ToggleLeftRight);
    e.Op("ShowCountJL", &UIManager::ShowCountJL);
    e.Op("ShowAIRemoval", &UIManager::ShowAIRemoval);
    e.Op("HideAIRemoval", &UIManager::HideAIRemoval);
    e.Op("ShowResult", &UIManager::ShowResult);
    e.Op("DoubleResult", &UIManager::DoubleResult);
    e.Op("CloseResult", &UIManager::CloseResult);
    e.Op("ShowTilang", &UIManager::ShowTilang);
    e.Op("BayarTilang", &UIManager::BayarTilang);
    e.Op("HideTilang", &UIManager::HideTilang);
    e.Op("ShowEmptyFuel", &UIManager::ShowEmptyFuel);
    e.Op("BuyEmptyFuel", &UIManager::BuyEmptyFuel);
    e.Op("HideEmptyFuel", &UIManager::HideEmptyFuel);
    e.Op("ShowTollPayment", &UIManager::ShowTollPayment);
    e.Op("BayarToll", &UIManager::BayarToll);
    e.Op("HideTollPayment", &UIManager::HideTollPayment);
    e.Routine("PowerButton", &UIManager::PowerButton);
    e.Field("visibilityIndex", &UIManager::visibilityIndex, false);
    e.Field("isTouchEmptyArea", &UIManager::isTouchEmptyArea, false);
    // Whether each trip dialog shows, for the console.
    auto shown = [](engine::GameObject* UIManager::*dialog) {
        // Builds one getter per dialog from a pointer to the member; a dialog the scene left unset
        // reads as not shown.
        return [dialog](const UIManager& ui) { return (ui.*dialog) && (ui.*dialog)->activeSelf(); };
    };
    e.Property<UIManager, bool>("resultShown", shown(&UIManager::resultGO));
    e.Property<UIManager, bool>("tilangShown", shown(&UIManager::tilangGO));
    e.Property<UIManager, bool>("emptyFuelShown", shown(&UIManager::emptyFuelGo));
    e.Property<UIManager, bool>("tollShown", shown(&UIManager::tollPaymentGo));
    e.Field("total", &UIManager::total, false);
    e.Field("emptyFuelPrice", &UIManager::emptyFuelPrice, false);
}
