/*
 * Carries finished lessons over between drives as bits of one stored number. Awake turns the bits
 * into the tutorial's flags, then hooks its events so that Remember adds new bits.
 */
#include "presentation/tutorial_memory.h"

#include "platform/engine/settings.h"
#include "presentation/tutorial_manager.h"

void TutorialMemory::Awake() {
    if (!tutorial) return;
    const int done = engine::Settings().GetInt(kKey, 0);
    TutorialManager& t = *tutorial;
    // A flag already set stays set; a stored 5 (1 + 4) adds trafficTut and bensinTut.
    t.trafficTut = t.trafficTut || (done & TrafficLamp);
    t.halteTut = t.halteTut || (done & Halte);
    t.bensinTut = t.bensinTut || (done & Bensin);
    t.spbuTut = t.spbuTut || (done & SPBU);
    t.mundurTut = t.mundurTut || (done & Mundur);
    // On the tutorial's own object: these listeners go with it.
    auto hook = [this](engine::SceneEvent& e, int lesson) {
        e.AddListener([this, lesson] { Remember(lesson); });
    };
    hook(t.OnTrafficLampFinish, TrafficLamp);
    hook(t.OnHalteFinish, Halte);
    hook(t.OnBensin, Bensin);
    hook(t.OnSPBU, SPBU);
    hook(t.OnDeadEndFinish, Mundur);
}

void TutorialMemory::Remember(int lesson) {
    engine::SettingsStore& s = engine::Settings();
    // Reads the stored value afresh so that earlier bits survive: 1 with lesson 8 gives 9.
    s.SetInt(kKey, s.GetInt(kKey, 0) | lesson);
}
