/*
 * Runs a signal from a one-second timer. CountDown lowers lightDuration, and at zero ToggleLight
 * flips isRed, the lamps and the zone before the next phase's length is loaded. Start prepares the
 * first phase, while OnEnable and OnDisable start and stop the timer.
 */
#include "road/traffic_lamp.h"

#include "road/road_facilities.h"

namespace {

// The yellow lamps come on once fewer seconds than this are left in a phase.
constexpr float kYellowSeconds = 2.0f;

void Show(engine::GameObject* lamp, bool on) {
    if (lamp && lamp->activeSelf() != on) lamp->SetActive(on);
}

}  // namespace

void TrafficLamp::Start() {
    lightDuration = isRed ? redLightDuration : greenLightDuration;
    ShowLights();
    // Only the first phase is affected; CountDown loads the later ones from the two durations.
    if (startCountDown > 0) lightDuration = startCountDown;
}

void TrafficLamp::OnEnable() {
    road::FacilitiesChanged();
    // ShowLights does not touch the zone, so it is matched to the colour here.
    SwitchZone(isRed);
    InvokeRepeating("CountDown", 1.0f, 1.0f);
}

void TrafficLamp::OnDisable() {
    road::FacilitiesChanged();
    CancelInvoke("CountDown");
}

void TrafficLamp::ToggleLight() {
    isRed = !isRed;
    ShowLights();
    SwitchZone(isRed);
}

void TrafficLamp::CountDown() {
    if (!canCount || !isCountDown) return;
    lightDuration -= 1.0f;
    // A phase of 10 shows yellow when 1 second is left, as 2 is not below kYellowSeconds, and
    // switches on the tenth tick.
    if (lightDuration <= 0) {
        ToggleLight();
        // Read after the toggle, so this is the new colour's duration.
        lightDuration = isRed ? redLightDuration : greenLightDuration;
    } else if (lightDuration < kYellowSeconds && !YellowOn()) {
        for (auto* y : yellowLights) Show(y, true);
    }
}

bool TrafficLamp::YellowOn() const {
    return !yellowLights.empty() && yellowLights.front() && yellowLights.front()->activeSelf();
}

void TrafficLamp::ShowLights() {
    // The red list sets the count; the index checks keep shorter lists in range.
    for (std::size_t i = 0; i < redLights.size(); ++i) {
        Show(redLights[i], isRed);
        if (i < greenLights.size()) Show(greenLights[i], !isRed);
        if (i < yellowLights.size()) Show(yellowLights[i], false);
    }
}

void TrafficLamp::SwitchZone(bool red) {
    Show(collider, red);
}

void TrafficLamp::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("ToggleLight", &TrafficLamp::ToggleLight);
    e.Op("CountDown", &TrafficLamp::CountDown);
    e.Field("redLightDuration", &TrafficLamp::redLightDuration);
    e.Field("greenLightDuration", &TrafficLamp::greenLightDuration);
    e.Field("lightDuration", &TrafficLamp::lightDuration);
    e.Field("startCountDown", &TrafficLamp::startCountDown);
    e.Field("isRed", &TrafficLamp::isRed);
    e.Field("isCountDown", &TrafficLamp::isCountDown);
    e.Field("canCount", &TrafficLamp::canCount);
    e.Property<TrafficLamp, bool>("yellowOn", [](const TrafficLamp& l) { return l.YellowOn(); });
    e.Property<TrafficLamp, bool>(
        "zoneOn", [](const TrafficLamp& l) { return l.collider && l.collider->activeSelf(); });
}
