/*
 * Runs the clock as a loop of timed calls. SetDay or SetNight fixes a phase and, with
 * dayNightCycle on, StartTransition schedules SetTransition to begin after the phase's wait. Each
 * step moves blend toward targetBlend; on arrival FinishTransition enters the opposite phase,
 * which schedules the next round. With the cycle off, a phase simply stays.
 */
#include "world/sky_manager.h"

#include <algorithm>

eDAY_STATE SkyManager::TimeState() {
    return Instance ? Instance->timeState : eDAY_STATE::NONE;
}

// Returns a reference into the render settings, so assigning to it changes the scene's light
// directly.
engine::Color& SkyManager::Ambient() {
    return world().renderSettings().ambientLight;
}

void SkyManager::WriteBlend(float b) {
    if (sky) sky->SetFloat("_Blend", b);
}

void SkyManager::Awake() {
    Instance = this;
    if (!sky) sky = world().renderSettings().skybox;
}

void SkyManager::Start() {
    clockStarted_ = true;
    SetDay();
}

void SkyManager::Update() {
    // Written every frame, so a blend set through the exposed field shows too.
    WriteBlend(blend);
}

void SkyManager::OnDestroy() {
    // Clears the reference only if it is still this clock, leaving a newer one in place.
    if (Instance.get() == this) Instance = nullptr;
}

void SkyManager::SetDay() {
    timeState = eDAY_STATE::DAY;
    waitDuration = dayDuration;
    // Listeners already see the new timeState here, but blend still has its previous value.
    OnDay.Raise();
    blend = 0;
    WriteBlend(0);
    if (dayNightCycle) StartTransition();
    if (spriteMat) spriteMat->color = defaultSpriteColor;
    Ambient() = glm::mix(Ambient(), targetAmbient, ColorStep());
}

void SkyManager::SetNight() {
    timeState = eDAY_STATE::NIGHT;
    waitDuration = nightDuration;
    OnNight.Raise();
    blend = 1;
    WriteBlend(1);
    if (dayNightCycle) StartTransition();
    if (spriteMat) spriteMat->color = spriteNightColor;
    Ambient() = nightAmbientColor;
}

void SkyManager::StartTransition() {
    if (timeState == eDAY_STATE::DAY) {
        targetAmbient = nightAmbientColor;
        transitionMultiplier = 1;
        targetSpriteColor = spriteNightColor;
        targetBlend = 1;
    } else {
        targetAmbient = defaultAmbientColor;
        transitionMultiplier = -1;
        targetSpriteColor = defaultSpriteColor;
        targetBlend = 0;
    }
    almostFinish = false;
    // Drops a pending schedule first, so that a repeated call doesn't leave two sets of steps
    // running.
    CancelInvoke("SetTransition");
    InvokeRepeating("SetTransition", waitDuration, refreshRate);
}

void SkyManager::SetTransition() {
    // With the defaults a step is 1 / 120, so the change takes about 120 steps of one second. The
    // clamp makes blend land exactly on 0 or 1, which the equality test below relies on.
    blend = std::clamp(blend + refreshRate / transitionDuration * transitionMultiplier, 0.0f, 1.0f);
    WriteBlend(blend);
    const float f = ColorStep();
    // Each step covers a fixed share of what remains: 2.5 / 120, about 2%, leaves some 8% after
    // 120 steps. SetNight then writes the night colour outright.
    Ambient() = glm::mix(Ambient(), targetAmbient, f);
    if (spriteMat) spriteMat->color = glm::mix(spriteMat->color, targetSpriteColor, f);
    // Tested before the quotient, so a finished dawn never computes 0 / 0.
    if (blend == targetBlend) {
        // Cancelled before finishing, because the next phase may schedule the same call and a
        // later cancel would remove it.
        CancelInvoke("SetTransition");
        FinishTransition();
    } else if (blend / targetBlend > 0.7f && !almostFinish) {
        // Toward day the target is 0: the quotient is infinite from the first step of the dawn.
        SetAlmost();
    }
}

void SkyManager::FinishTransition() {
    if (timeState == eDAY_STATE::DAY)
        SetNight();
    else
        SetDay();
}

void SkyManager::SetAlmost() {
    almostFinish = true;
    OnAlmost.Raise();
}

void SkyManager::SetTimeOfDay(float dusk) {
    CancelInvoke("SetTransition");
    if (dusk <= 0) {
        const bool cycle = dayNightCycle;
        dayNightCycle = false;  // day waiting afresh: the cycle restarts below with its full wait
        SetDay();
        dayNightCycle = cycle;
        // Overrides the blended ambient light that SetDay has just left.
        Ambient() = defaultAmbientColor;
        if (dayNightCycle) StartTransition();
        return;
    }
    if (dusk >= 1) {
        SetNight();
        return;
    }
    // Dusk has to run as day, since FinishTransition picks the next phase from timeState.
    if (timeState != eDAY_STATE::DAY) SetDay();
    // Dusk at this blend: the steps continue from here.
    blend = dusk;
    WriteBlend(blend);
    Ambient() = glm::mix(defaultAmbientColor, nightAmbientColor, dusk);
    if (spriteMat) spriteMat->color = glm::mix(defaultSpriteColor, spriteNightColor, dusk);
    targetAmbient = nightAmbientColor;
    targetSpriteColor = spriteNightColor;
    transitionMultiplier = 1;
    targetBlend = 1;
    almostFinish = false;
    // Past this point the event is due at once; the flag it sets keeps SetTransition from raising
    // it again.
    if (dusk > 0.7f) SetAlmost();
    // Starts after one step rather than the day's wait, even with the cycle off; the clock then
    // stops at night.
    InvokeRepeating("SetTransition", refreshRate, refreshRate);
}

void SkyManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetDay", &SkyManager::SetDay);
    e.Op("SetNight", &SkyManager::SetNight);
    e.Op("StartTransition", &SkyManager::StartTransition);
    e.Op("SetTransition", &SkyManager::SetTransition);
    e.Op("FinishTransition", &SkyManager::FinishTransition);
    e.Op("SetAlmost", &SkyManager::SetAlmost);
    e.Op("SetTimeOfDay", &SkyManager::SetTimeOfDay);
    e.Field("blend", &SkyManager::blend);
    e.Field("dayNightCycle", &SkyManager::dayNightCycle);
    e.Field("almostFinish", &SkyManager::almostFinish, false);
    e.Field("timeState", &SkyManager::timeState, false);
    e.Field("refreshRate", &SkyManager::refreshRate);
    e.Field("dayDuration", &SkyManager::dayDuration);
    e.Field("nightDuration", &SkyManager::nightDuration);
    e.Field("transitionDuration", &SkyManager::transitionDuration);
    e.Field("targetBlend", &SkyManager::targetBlend, false);
    e.Property<SkyManager, int>("TimeState", [](const SkyManager&) { return static_cast<int>(TimeState()); });
}
