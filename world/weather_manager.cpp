/*
 * Runs the weather as a loop of phases told apart by two flags and a timer. With IsRaining false
 * the sky is clear or clearing its last clouds; IsRaining with isCalculate means clouding;
 * IsRaining alone means rain, which falls until rainDuration runs out and then clears. Update
 * moves the phases on frame by frame, while delayed Invoke calls start the next clouding and the
 * thunder. SetCloudy must run before the sky is darkened, because it stores the colours that
 * ClearingStep later blends back to.
 */
#include "world/weather_manager.h"

#include <algorithm>

#include "core/bus_element_assistant.h"
#include "hud/ui_manager.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "traffic/object_pool.h"
#include "world/particle_controller.h"

void WeatherManager::Awake() {
    SkyManager::Awake();
    anim = go().GetComponent<engine::Animator>();
}

void WeatherManager::OnEnable() {
    UIManager::OnQualitySet.Add(engine::Handler<int>::Bind<&WeatherManager::QualityCheck>(this));
}

void WeatherManager::OnDisable() {
    UIManager::OnQualitySet.Remove(engine::Handler<int>::Bind<&WeatherManager::QualityCheck>(this));
}

void WeatherManager::Start() {
    SkyManager::Start();
    if (sceneLighting) defaultSceneLightingIntensity = sceneLighting->intensity;
    if (rainTemplate) ObjectPool::CreatePool(world(), *rainTemplate);
}

void WeatherManager::QualityCheck(int q) {
    canRain = q > 1;
    if (q > 1) {
        // Replaces a pending toggle, so setting the quality repeatedly restarts the 60 seconds
        // instead of stacking calls.
        CancelInvoke("ToggleWeather");
        Invoke("ToggleWeather", 60);
    }
}

void WeatherManager::ToggleWeather() {
    // A pending toggle ends here without scheduling another; rain already under way still runs its
    // course in Update.
    if (!canRain) return;
    weatherBlend = blend;
    if (IsRaining)
        SetSunny();
    else
        SetCloudy();
}

void WeatherManager::SetCloudy() {
    lastAmbient = Ambient();
    if (spriteMat) lastSpriteColor = spriteMat->color;
    transitionSpeed = cloudyTransitionSpeed;
    if (sceneLighting) sceneLighting->intensity = 0;
    isCalculate = true;
    IsRaining = true;
    Invoke("SetThunder", static_cast<float>(world().random().Range(5, 10)));
}

// Stores the value even without a sky, since Update and ClearingStep reckon from it. "_CloudLight"
// falls from 0.62 at blend 0 to 0.36 at 0.5 and 0.1 at 1.
void WeatherManager::WriteCloud(float c) {
    cloud = c;
    if (!sky) return;
    sky->SetFloat("_Cloud", c);
    // The clouds are lit by the time of day under them: grey by day, near black at night.
    sky->SetFloat("_CloudLight", 0.62f + (0.1f - 0.62f) * blend);
}

void WeatherManager::Update() {
    if (!IsRaining) {
        // The last clouds drift away after the rain.
        if (cloud > 0) WriteCloud(std::max(0.0f, cloud - world().deltaTime() * 0.1f));
        return;
    }
    if (!isCalculate) {
        Raining();
        return;
    }
    // Clouding.
    const float f = world().deltaTime() * transitionSpeed;
    weatherBlend += (1 - weatherBlend) * f;
    WriteCloud(cloud + (1 - cloud) * f);
    if (spriteMat) spriteMat->color = glm::mix(spriteMat->color, spriteNightColor, f);
    engine::Color& ambient = Ambient();
    ambient = glm::mix(ambient, rainAmbientColor, f);
    // Blending closes in on the target without reaching it, so a gap under 0.1 counts as done:
    // from 0.8, the gap of 0.6 takes about 18 seconds at speed 0.1.
    if (ambient.x - rainAmbientColor.x < 0.1f) {
        isCalculate = false;
        SetRainy();
    }
    WriteBlend(weatherBlend);
}

void WeatherManager::SetRainy() {
    audio::Play("Rain");
    vehicle::CarController* bus = BusElementAssistant::Vehicle();
    // Without a bus there is nothing to hang the effect on, but sound, window and OnRaining still
    // follow.
    if (rainTemplate && bus) {
        rain = ObjectPool::Spawn<ParticleController>(world(), *rainTemplate);
        if (ParticleController* r = rain.get()) {
            r->go().SetParent(bus->gameObject(), false);
            r->go().localPosition = kRainOffset;
            r->go().SetRotation(engine::Quat{1, 0, 0, 0});
        }
    }
    if (rainWindow) rainWindow->SetActive(true);
    rainDuration = static_cast<float>(world().random().Range(rainDurationMin, rainDurationMax));
    OnRaining.Raise();
}

void WeatherManager::Raining() {
    const float dt = world().deltaTime();
    if (rainDuration > 0) {
        rainDuration -= dt;
        return;
    }
    // With the time used up, each frame takes one clearing step until SetSunny resets IsRaining.
    ClearingStep(dt * transitionSpeed);
}

void WeatherManager::ClearingStep(float f) {
    weatherBlend += (blend - weatherBlend) * f;
    WriteCloud(cloud - cloud * f);
    engine::Color& ambient = Ambient();
    ambient = glm::mix(ambient, lastAmbient, f);
    if (spriteMat) spriteMat->color = glm::mix(spriteMat->color, lastSpriteColor, f);
    if (lastAmbient.x - ambient.x < 0.1f) {
        CancelInvoke("Raining");
        // A trace of cloud is left here, which Update then removes at 0.1 per second: 0.17 takes
        // about 1.7 seconds.
        SetSunny();
    }
    WriteBlend(weatherBlend);
}

void WeatherManager::SetSunny() {
    audio::StopCategory("Rain", 1.0f);
    // SetThunder keeps rescheduling itself, so it must be stopped here.
    CancelInvoke("SetThunder");
    if (sceneLighting) sceneLighting->intensity = defaultSceneLightingIntensity;
    // The effect fades out and returns itself to the pool; a clouding ended before any rain fell
    // has none.
    if (ParticleController* r = rain.get()) r->Disable();
    rain = nullptr;
    if (rainWindow) rainWindow->SetActive(false);
    // Must precede OnSunny, because StreetLamp::SetLight reads this flag and would otherwise keep
    // the lamp lit by day.
    IsRaining = false;
    Invoke("ToggleWeather", static_cast<float>(world().random().Range(800, 900)));
    OnSunny.Raise();
}

void WeatherManager::SetThunder() {
    Invoke("SetThunder", static_cast<float>(world().random().Range(15, 20)));
    if (anim) anim->Play("Thunder", 0, 0.1f);
    audio::Play("Thunder");
}

void WeatherManager::SetTransition() {
    if (IsRaining) return;
    SkyManager::SetTransition();
}

void WeatherManager::SetRainNow() {
    if (IsRaining && !isCalculate) return;  // already raining
    // During clouding SetCloudy is skipped, so the stored colours stay those from before the
    // clouds, not half-darkened ones.
    if (!IsRaining) {
        weatherBlend = blend;
        SetCloudy();
    }
    // The clouds are in at once.
    weatherBlend = 1;
    WriteCloud(1);
    Ambient() = rainAmbientColor;
    if (spriteMat) spriteMat->color = spriteNightColor;
    WriteBlend(weatherBlend);
    // Without this, the next Update would find the ambient at its target and call SetRainy a
    // second time.
    isCalculate = false;
    SetRainy();
}

void WeatherManager::SetClearNow() {
    if (IsRaining) SetSunny();
    WriteCloud(0);
    weatherBlend = blend;
    WriteBlend(blend);
}

void WeatherManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("QualityCheck", &WeatherManager::QualityCheck);
    e.Op("ToggleWeather", &WeatherManager::ToggleWeather);
    e.Op("SetCloudy", &WeatherManager::SetCloudy);
    e.Op("SetRainy", &WeatherManager::SetRainy);
    e.Op("Raining", &WeatherManager::Raining);
    e.Op("SetSunny", &WeatherManager::SetSunny);
    e.Op("SetThunder", &WeatherManager::SetThunder);
    e.Op("SetRainNow", &WeatherManager::SetRainNow);
    e.Op("SetClearNow", &WeatherManager::SetClearNow);
    e.Field("canRain", &WeatherManager::canRain, false);
    e.Field("rainDuration", &WeatherManager::rainDuration);
    e.Field("weatherBlend", &WeatherManager::weatherBlend, false);
    e.Property<WeatherManager, bool>("IsRaining", [](const WeatherManager&) { return IsRaining.get(); });
}
