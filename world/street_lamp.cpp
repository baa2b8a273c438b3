/*
 * Switches a lamp object with the clock and the weather. While enabled, the component listens to
 * static events of SkyManager and WeatherManager; the handlers ignore which event fired, read the
 * current state afresh and pass one on/off decision to ShowLamp, the single place that touches the
 * lamp.
 */
#include "world/street_lamp.h"

#include "world/sky_manager.h"
#include "world/weather_manager.h"

namespace {
using H = engine::Handler<>;
}

void StreetLamp::OnEnable() {
    SkyManager::OnAlmost.Add(H::Bind<&StreetLamp::ToggleLight>(this));
    SkyManager::OnNight.Add(H::Bind<&StreetLamp::SetLight>(this));
    SkyManager::OnDay.Add(H::Bind<&StreetLamp::SetLight>(this));
    WeatherManager::OnRaining.Add(H::Bind<&StreetLamp::SetLight>(this));
    WeatherManager::OnSunny.Add(H::Bind<&StreetLamp::SetLight>(this));
    // Events raised while disabled were missed, so the clock sets the starting state.
    ShowLamp(SkyManager::TimeState() == eDAY_STATE::NIGHT);
}

void StreetLamp::OnDisable() {
    // The events outlive this object, so each Add in OnEnable needs its matching Remove here.
    SkyManager::OnAlmost.Remove(H::Bind<&StreetLamp::ToggleLight>(this));
    SkyManager::OnNight.Remove(H::Bind<&StreetLamp::SetLight>(this));
    SkyManager::OnDay.Remove(H::Bind<&StreetLamp::SetLight>(this));
    WeatherManager::OnRaining.Remove(H::Bind<&StreetLamp::SetLight>(this));
    WeatherManager::OnSunny.Remove(H::Bind<&StreetLamp::SetLight>(this));
}

void StreetLamp::ToggleLight() {
    ShowLamp(SkyManager::TimeState() != eDAY_STATE::NIGHT);
}

void StreetLamp::SetLight() {
    ShowLamp(SkyManager::TimeState() == eDAY_STATE::NIGHT || WeatherManager::IsRaining);
}

void StreetLamp::ShowLamp(bool on) {
    if (lamp && lamp->activeSelf() != on) lamp->SetActive(on);
}

void StreetLamp::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("ToggleLight", &StreetLamp::ToggleLight);
    e.Op("SetLight", &StreetLamp::SetLight);
    e.Property<StreetLamp, bool>("lampOn",
                                 [](const StreetLamp& l) { return l.lamp && l.lamp->activeSelf(); });
}
