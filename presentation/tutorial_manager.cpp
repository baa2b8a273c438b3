#include "presentation/tutorial_manager.h"

void TutorialManager::Lift(bool withGear, void (TutorialManager::*finish)()) {
    if (tutGO && withGear && gearScroll && gearScroll->parent()) gearScroll->parent()->SetParent(tutGO, true);
    if (!brakeBtn) return;
    if (tutGO) brakeBtn->go().SetParent(tutGO, true);
    brakeListeners_.push_back(brakeBtn->onClick.AddListener([this, finish] { (this->*finish)(); }));
}

void TutorialManager::DropBrakeListeners() {
    // Only the actions added here go; what the scene data bound to the brake stays.
    if (brakeBtn)
        for (engine::ListenerId id : brakeListeners_) brakeBtn->onClick.RemoveListener(id);
    brakeListeners_.clear();
}

void TutorialManager::PutBack(bool withGear) {
    engine::GameObject* home = tutGO ? tutGO->parent() : nullptr;
    if (!home) return;
    if (brakeBtn) brakeBtn->go().SetParent(home, true);
    if (withGear && gearScroll && gearScroll->parent()) gearScroll->parent()->SetParent(home, true);
}

void TutorialManager::TrafficLampTutorial() {
    if (trafficTut) return;
    Lift(false, &TutorialManager::FinishTrafficLampTutorial);
    OnTrafficLamp.Invoke();
}

void TutorialManager::FinishTrafficLampTutorial() {
    if (trafficTut) return;  // a lesson started twice finishes once
    trafficTut = true;
    DropBrakeListeners();
    PutBack(false);
    OnTrafficLampFinish.Invoke();
}

void TutorialManager::HalteTutorial() {
    if (halteTut) return;
    Lift(false, &TutorialManager::FinishHalteTutorial);
    OnHalte.Invoke();
    engine::log::Info("Halte Tutorial");
}

void TutorialManager::FinishHalteTutorial() {
    if (halteTut) return;  // a lesson started twice finishes once
    halteTut = true;
    DropBrakeListeners();
    PutBack(false);
    OnHalteFinish.Invoke();
}

void TutorialManager::BensinTutorial() {
    if (bensinTut) return;
    bensinTut = true;
    OnBensin.Invoke();
}

void TutorialManager::SPBUTutorial() {
    if (spbuTut) return;
    spbuTut = true;
    OnSPBU.Invoke();
}

void TutorialManager::MundurTutorial() {
    if (mundurTut) return;
    Lift(true, &TutorialManager::FinishMundurTutorial);
    OnDeadEnd.Invoke();
}

void TutorialManager::FinishMundurTutorial() {
    if (mundurTut) return;  // a lesson started twice finishes once
    mundurTut = true;
    DropBrakeListeners();
    PutBack(true);
    OnDeadEndFinish.Invoke();
}

void TutorialManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("TrafficLampTutorial", &TutorialManager::TrafficLampTutorial);
    e.Op("HalteTutorial", &TutorialManager::HalteTutorial);
    e.Op("BensinTutorial", &TutorialManager::BensinTutorial);
    e.Op("SPBUTutorial", &TutorialManager::SPBUTutorial);
    e.Op("MundurTutorial", &TutorialManager::MundurTutorial);
    e.Op("FinishMundurTutorial", &TutorialManager::FinishMundurTutorial);
    e.Field("trafficTut", &TutorialManager::trafficTut);
    e.Field("halteTut", &TutorialManager::halteTut);
    e.Field("bensinTut", &TutorialManager::bensinTut);
    e.Field("spbuTut", &TutorialManager::spbuTut);
    e.Field("mundurTut", &TutorialManager::mundurTut);
}
