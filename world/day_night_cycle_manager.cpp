/*
 * Turns the object by daySpeed each frame, then derives the light's intensity from its new
 * direction.
 */
#include "world/day_night_cycle_manager.h"

#include <algorithm>

void DayNightCycleManager::Awake() {
    sun = go().GetComponent<engine::Light>();
    if (!sky) sky = world().renderSettings().skybox;
}

void DayNightCycleManager::Update() {
    engine::GameObject& o = go();
    o.Rotate(daySpeed);
    if (!sun) return;
    const float d = glm::dot(o.forward(), engine::Vec3(0, -1, 0));
    // Maps minPoint..1 onto 0..1: with minPoint 0.2, d = 0.6 gives t = 0.5, halfway between the
    // two intensities. A minPoint of 1 or more would make the divisor zero or negative, so t stays
    // 0.
    const float t = minPoint < 1 ? std::clamp((d - minPoint) / (1 - minPoint), 0.0f, 1.0f) : 0.0f;
    sun->intensity = minIntensity + t * (maxIntensity - minIntensity);
}

void DayNightCycleManager::SetAtmosphereThickness(float value) {
    if (sky) sky->SetFloat("_AtmosphereThickness", value);
}

void DayNightCycleManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetAtmosphereThickness", &DayNightCycleManager::SetAtmosphereThickness);
    e.Field("daySpeed", &DayNightCycleManager::daySpeed);
    e.Field("minIntensity", &DayNightCycleManager::minIntensity);
    e.Field("maxIntensity", &DayNightCycleManager::maxIntensity);
    e.Field("minPoint", &DayNightCycleManager::minPoint);
}
