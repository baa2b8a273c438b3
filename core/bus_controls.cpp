// The bus's driver controls: horns, headlights, winkers and hazards, wipers, strobe and the debug
// traffic switch, and what the console and scene data can reach of the bus.
#include <fmt/format.h>

#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/strobo_controller.h"
#include "platform/audio.h"
#include "presentation/ui_toggle_sprite.h"

namespace {

using ESM = EasySaveManager;
using Bus = BusElementAssistant;

// Lamp lens texture offsets: lit and unlit.
const engine::Vec2 kLampLit{0.0f, 0.56f};
const engine::Vec2 kLampUnlit{0.0f, 0.0f};

// Accepts null, so a bus that lacks a lamp or light object needs no checks at the calls.
void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

// --- Horns --------------------------------------------------------------------------------------------

void Bus::KlaksonOn() {
    // Silences the category first, so that repeated presses restart the horn instead of piling up
    // sounds.
    audio::StopCategory("Klakson", 0);
    // The saved choice counts from 0 and the audio items from 1: choice 0 plays "Klakson-1".
    audio::Play(fmt::format("Klakson-{}", ESM::Klakson() + 1));
}

void Bus::Parumba1On() {
    audio::StopCategory("Parumba", 0);
    audio::Play(fmt::format("Parumba-{}", ESM::ParumbaA() + 1));
    OnParumba.Raise();
}

void Bus::Parumba2On() {
    audio::StopCategory("Parumba", 0);
    audio::Play(fmt::format("Parumba-{}", ESM::ParumbaB() + 1));
    OnParumba.Raise();
}

void Bus::SetAirBrake() {
    audio::Play("Bus_Brake");
}

void Bus::SetSpok2() {
    // Without a camera the bus counts as seen from outside.
    const bool inCab = cam && cam->cameraMode() == vehicle::VehicleCamera::Cab;
    audio::Play("Spok2", inCab ? 0.5f : 1.0f, 0.0f);
}

void Bus::Spok2() {
    audio::Play("Spok2");
}

// --- Headlights ---------------------------------------------------------------------------------------

void Bus::SetBeamReach(float reach) {
    if (lightLeft) lightLeft->farClipPlane = reach;
    if (lightRight) lightRight->farClipPlane = reach;
}

// Steps through off, low beam and high beam, then off again: 0, 1, 2, 0. The index changes before
// the switch because SetLampOn reads it; at 0 the lens can really go dark. The high beam step only
// lengthens the reach, since the lights and lens are already on from the step before.
void Bus::ToggleLight() {
    lightIndex = (lightIndex + 1) % 3;
    switch (lightIndex) {
        case 1:
            Show(lights, true);
            SetBeamReach(kLowBeam);
            SetLampOn(true);
            break;
        case 2:
            SetBeamReach(kHighBeam);
            break;
        default:
            Show(lights, false);
            SetLampOn(false);
            break;
    }
}

// The lens stays lit while the headlights are on, even for `b` false, so the end of a flash cannot
// darken it.
void Bus::SetLampOn(bool b) {
    if (lampMaterial) lampMaterial->textureOffset = (b || lightIndex > 0) ? kLampLit : kLampUnlit;
}

// Flashes the beam while `b` is true, then returns to the reach of the current step. With the
// headlights off the light objects are shown just for the flash; the reach left behind afterwards
// is the high beam's, which does no harm as ToggleLight sets the low beam when it next shows them.
void Bus::CheckLight(bool b) {
    if (lightIndex == 0) Show(lights, b);
    SetBeamReach(b ? kFlashBeam : (lightIndex == 1 ? kLowBeam : kHighBeam));
}

// --- Winkers and hazards ------------------------------------------------------------------------------

void Bus::ToggleSeinKanan() {
    Show(seinKiri, false);
    Show(binarSeinKiri, false);
    if (emergency) {
        emergency = false;
        Show(seinKanan, true);
        Show(binarSeinKanan, true);
    } else if (seinKanan) {
        seinKanan->SetActive(!seinKanan->activeSelf());
        // Copies the state of the winker instead of toggling, so the two cannot drift apart.
        Show(binarSeinKanan, seinKanan->activeSelf());
    }
}

void Bus::ToggleSeinKiri() {
    Show(seinKanan, false);
    Show(binarSeinKanan, false);
    if (emergency) {
        emergency = false;
        Show(seinKiri, true);
        Show(binarSeinKiri, true);
    } else if (seinKiri) {
        seinKiri->SetActive(!seinKiri->activeSelf());
        Show(binarSeinKiri, seinKiri->activeSelf());
    }
}

void Bus::ToggleEmergency() {
    // Clears a single winking side before the hazards start, and the final loop sets all four from
    // the new flag, so leaving the hazards does not bring the earlier side back.
    for (auto* o : {seinKiri, seinKanan, binarSeinKiri, binarSeinKanan}) Show(o, false);
    emergency = !emergency;
    for (auto* o : {seinKiri, seinKanan, binarSeinKiri, binarSeinKanan}) Show(o, emergency);
}

// --- Wipers, strobe, traffic switch -------------------------------------------------------------------

void Bus::ToggleWiper() {
    // Works on the bus in `_Instance`. The animator's own "BoolOn" holds the wiper state, so there
    // is no second flag to keep in step.
    if (!_Instance || !_Instance->wiperAnim) return;
    auto* anim = _Instance->wiperAnim;
    anim->SetBool("BoolOn", !anim->GetBool("BoolOn"));
}

void Bus::ToggleStrobo() {
    const int chosen = ESM::USED_STROBO();
    // With no strobe chosen nothing changes, not even the button's picture.
    if (chosen == -1) return;
    if (strobo) strobo->SetActive(!strobo->activeSelf());
    if (stroboController) stroboController->SetVariation(chosen);
    if (stroboToggle) stroboToggle->Toggle();
}

void Bus::ToggleSpawner() {
    // Each object flips from its own state, so they alternate only if they start out opposite. The
    // label follows `spawnerAdd` and reads "False" when it is missing.
    if (spawnerAdd) spawnerAdd->SetActive(!spawnerAdd->activeSelf());
    if (spawnerRemove) spawnerRemove->SetActive(!spawnerRemove->activeSelf());
    if (spawnerLabel)
        spawnerLabel->text =
            std::string("AI\n") + (spawnerAdd && spawnerAdd->activeSelf() ? "True" : "False");
}

// --- Registry -----------------------------------------------------------------------------------------

void Bus::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("KlaksonOn", &Bus::KlaksonOn);
    e.Op("Parumba1On", &Bus::Parumba1On);
    e.Op("Parumba2On", &Bus::Parumba2On);
    e.Op("ToggleLight", &Bus::ToggleLight);
    e.Op("CheckLight", &Bus::CheckLight);
    e.Op("SetLampOn", &Bus::SetLampOn);
    e.Op("ToggleSeinKanan", &Bus::ToggleSeinKanan);
    e.Op("ToggleSeinKiri", &Bus::ToggleSeinKiri);
    e.Op("ToggleEmergency", &Bus::ToggleEmergency);
    e.Op("ToggleStrobo", &Bus::ToggleStrobo);
    e.Op("ToggleSpawner", &Bus::ToggleSpawner);
    e.Op("SetAirBrake", &Bus::SetAirBrake);
    e.Op("SetSpok2", &Bus::SetSpok2);
    e.Op("Spok2", &Bus::Spok2);
    e.Op("Reset", &Bus::Reset);
    e.Op("ToggleDoor", &Bus::ToggleDoorOp);
    e.Op("ToggleWiper", &Bus::ToggleWiperOp);
    e.Op("ToggleDoorButton", &Bus::ToggleDoorButtonOp);
    e.Op("IncreaseParumbaScore", &Bus::IncreaseParumbaScoreOp);
    e.Op("SpawnBus", &Bus::SpawnBusOp);
    e.Op("ContinueLastSession", &Bus::ContinueLastSessionOp);

    e.Field("totalDistance", &Bus::totalDistance);
    e.Field("fuel", &Bus::fuel);
    e.Field("maxFuel", &Bus::maxFuel);
    e.Field("passengerFee", &Bus::passengerFee);
    e.Field("bonusDistance", &Bus::bonusDistance);
    e.Field("camID", &Bus::camID);
    e.Field("doorState", &Bus::doorState, false);
    e.Field("lightIndex", &Bus::lightIndex, false);
    e.Field("emergency", &Bus::emergency, false);
    e.Field("parumbaCount", &Bus::parumbaCount);
    // The totals come from functions that need no particular bus, so the lambdas ignore their
    // argument; only `speed` reads the given one, and gives 0 while it has no vehicle.
    e.Property<Bus, float>("TotalDistance", [](const Bus&) { return TotalDistance(); });
    e.Property<Bus, float>("Distance", [](const Bus&) { return Distance(); });
    e.Property<Bus, int>("TotalPassenger", [](const Bus&) { return TotalPassenger(); });
    e.Property<Bus, int>("PassengerBonus", [](const Bus&) { return PassengerBonus(); });
    e.Property<Bus, int>("ParumbaBonus", [](const Bus&) { return ParumbaBonus(); });
    e.Property<Bus, int>("DistanceBonus", [](const Bus&) { return DistanceBonus(); });
    e.Property<Bus, bool>("ChairAvailable", [](const Bus&) { return ChairAvailable(); });
    e.Property<Bus, float>("speed", [](const Bus& b) { return b.vehicle ? b.vehicle->speed : 0.0f; });
}
