/*
 * Runs lessons that are each guarded by a flag, so a finished one does not start again. Three of
 * them lift the brake button above the overlay by re-parenting it and add a click action that ends
 * the lesson; finishing sets the flag, removes the action, puts the objects back and raises the
 * finish event. The other two only set their flag and raise one event. The records in lifted_ join
 * the two halves: PutBackOne can restore only what LiftOne has saved.
 */
#include "presentation/tutorial_manager.h"

void TutorialManager::LiftOne(engine::GameObject* o) {
    if (!o || !tutGO) return;
    // A second record would save the overlay as the original parent, and the object would end up
    // back there.
    for (const Lifted& l : lifted_)
        if (l.obj == o) return;  // already above the overlay
    Lifted l{o, o->parent(), o->siblingIndex()};
    auto* rt = o->GetComponent<engine::RectTransform>();
    auto* overlay = tutGO->GetComponent<engine::RectTransform>();
    // Without both rectangles there is no layout to convert, so only the parent and sibling index
    // are recorded.
    if (!rt || !overlay) {
        lifted_.push_back(l);
        o->SetParent(tutGO, true);
        return;
    }
    l.anchorMin = rt->anchorMin, l.anchorMax = rt->anchorMax, l.pivot = rt->pivot;
    l.position = rt->anchoredPosition, l.size = rt->sizeDelta;
    lifted_.push_back(l);
    // The same rectangle on the screen, now measured from the overlay's corner.
    const int w = world().screenWidth, h = world().screenHeight;
    // Measured before re-parenting, because the rectangle depends on the parent the object still
    // has.
    const engine::Rect r = rt->ScreenRect(w, h);
    const engine::Rect base = overlay->ScreenRect(w, h);
    float scale = 1;
    // The nearest canvas at or above the overlay sets the scale between screen pixels and layout
    // units; with none it stays 1.
    for (const engine::GameObject* p = tutGO; p; p = p->parent())
        if (auto* c = p->GetComponent<engine::Canvas>()) {
            scale = c->ScaleFactor(w, h);
            break;
        }
    o->SetParent(tutGO, false);
    rt->anchorMin = rt->anchorMax = engine::Vec2{0};
    rt->pivot = engine::Vec2{0.5f};
    // With the anchors in the corner and the pivot in the middle, this is the centre's offset from
    // the overlay's corner. At scale 2, with that corner at 0, a rectangle at x 300 and 100 wide
    // gets position 175 and width 50.
    rt->anchoredPosition = engine::Vec2{r.x + r.width / 2 - base.x, r.y + r.height / 2 - base.y} / scale;
    rt->sizeDelta = engine::Vec2{r.width, r.height} / scale;
}

void TutorialManager::PutBackOne(engine::GameObject* o) {
    for (auto it = lifted_.begin(); it != lifted_.end(); ++it) {
        if (it->obj != o) continue;
        o->SetParent(it->parent, it->parent && !o->GetComponent<engine::RectTransform>());
        // The index counts among the children of the current parent, so it is set after
        // re-parenting.
        o->SetSiblingIndex(it->sibling);
        if (auto* rt = o->GetComponent<engine::RectTransform>()) {
            rt->anchorMin = it->anchorMin, rt->anchorMax = it->anchorMax, rt->pivot = it->pivot;
            rt->anchoredPosition = it->position, rt->sizeDelta = it->size;
        }
        // Erasing invalidates the iterator, so the loop must end here.
        lifted_.erase(it);
        return;
    }
}

// Each call adds another click action, even when the objects are already lifted, and keeps its id
// for DropBrakeListeners. Without a brake button no action is added, so the finish method has to
// be called some other way.
void TutorialManager::Lift(bool withGear, void (TutorialManager::*finish)()) {
    if (withGear && gearScroll) LiftOne(gearScroll->parent());
    if (!brakeBtn) return;
    LiftOne(&brakeBtn->go());
    brakeListeners_.push_back(brakeBtn->onClick.AddListener([this, finish] { (this->*finish)(); }));
}

void TutorialManager::DropBrakeListeners() {
    // Only the actions added here go; what the scene data bound to the brake stays.
    if (brakeBtn)
        for (engine::ListenerId id : brakeListeners_) brakeBtn->onClick.RemoveListener(id);
    brakeListeners_.clear();
}

// Puts back in the reverse order of Lift, because each sibling index was saved after the earlier
// lifts. With children A, gear, brake, the gear saves 1 and then the brake also saves 1; restoring
// the brake first and the gear second gives the old order again.
void TutorialManager::PutBack(bool withGear) {
    if (brakeBtn) PutBackOne(&brakeBtn->go());
    if (withGear && gearScroll) PutBackOne(gearScroll->parent());
}

void TutorialManager::TrafficLampTutorial() {
    if (trafficTut) return;
    Lift(false, &TutorialManager::FinishTrafficLampTutorial);
    OnTrafficLamp.InvokeFrom(&go());
}

void TutorialManager::FinishTrafficLampTutorial() {
    if (trafficTut) return;  // a lesson started twice finishes once
    // Set before the finish event goes out, so a handler that calls the lesson again returns at
    // once.
    trafficTut = true;
    DropBrakeListeners();
    PutBack(false);
    OnTrafficLampFinish.InvokeFrom(&go());
}

void TutorialManager::HalteTutorial() {
    if (halteTut) return;
    Lift(false, &TutorialManager::FinishHalteTutorial);
    OnHalte.InvokeFrom(&go());
    engine::log::Info("Halte Tutorial");
}

void TutorialManager::FinishHalteTutorial() {
    if (halteTut) return;  // a lesson started twice finishes once
    halteTut = true;
    DropBrakeListeners();
    PutBack(false);
    OnHalteFinish.InvokeFrom(&go());
}

void TutorialManager::BensinTutorial() {
    if (bensinTut) return;
    // With no brake step to wait for, the lesson counts as done when it starts; TutorialFuelWatch
    // reads this flag to stop asking for it.
    bensinTut = true;
    OnBensin.InvokeFrom(&go());
}

void TutorialManager::SPBUTutorial() {
    if (spbuTut) return;
    spbuTut = true;
    OnSPBU.InvokeFrom(&go());
}

void TutorialManager::MundurTutorial() {
    if (mundurTut) return;
    Lift(true, &TutorialManager::FinishMundurTutorial);
    OnDeadEnd.InvokeFrom(&go());
}

void TutorialManager::FinishMundurTutorial() {
    if (mundurTut) return;  // a lesson started twice finishes once
    mundurTut = true;
    DropBrakeListeners();
    // The argument must match the one given to Lift, or the gear control would stay under the
    // overlay.
    PutBack(true);
    OnDeadEndFinish.InvokeFrom(&go());
}

void TutorialManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("TrafficLampTutorial", &TutorialManager::TrafficLampTutorial);
    e.Op("HalteTutorial", &TutorialManager::HalteTutorial);
    e.Op("BensinTutorial", &TutorialManager::BensinTutorial);
    e.Op("SPBUTutorial", &TutorialManager::SPBUTutorial);
    e.Op("MundurTutorial", &TutorialManager::MundurTutorial);
    // The reversing lesson can also be finished by name, not only through the brake; the flag
    // check makes a second call harmless.
    e.Op("FinishMundurTutorial", &TutorialManager::FinishMundurTutorial);
    e.Field("trafficTut", &TutorialManager::trafficTut);
    e.Field("halteTut", &TutorialManager::halteTut);
    e.Field("bensinTut", &TutorialManager::bensinTut);
    e.Field("spbuTut", &TutorialManager::spbuTut);
    e.Field("mundurTut", &TutorialManager::mundurTut);
}
