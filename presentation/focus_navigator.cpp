/*
 * Each frame the navigator drops a focus that can no longer be used, then turns key presses into a
 * move or a press. The controls to choose from come from one subtree at a time: an active modal
 * panel, or else the navigator's own object. Every change of focus goes through Focus, which also
 * hangs the frame under the control, so the frame needs no update of its own each frame.
 */
#include "presentation/focus_navigator.h"

#include <cmath>
#include <limits>

#include "presentation/text_input.h"

namespace {

engine::Vec2 Centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool Pressed(const engine::Input& in, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (in.GetKeyDown(k)) return true;
    return false;
}

}  // namespace

// Panels are tried from the end of the list, so of two active ones the later entry wins, whatever
// order they were opened in.
engine::GameObject* FocusNavigator::Scope() const {
    for (auto it = modal.rbegin(); it != modal.rend(); ++it)
        if (*it && (*it)->activeInHierarchy()) return *it;
    return &go();
}

// Only controls with a RectTransform are returned; Move relies on this when it reads their
// rectangles without a check.
std::vector<engine::Selectable*> FocusNavigator::Candidates() const {
    std::vector<engine::Selectable*> out;
    for (engine::Selectable* s : Scope()->GetComponentsInChildren<engine::Selectable>())
        if (s->IsInteractable() && s->go().GetComponent<engine::RectTransform>()) out.push_back(s);
    return out;
}

void FocusNavigator::Focus(engine::Selectable* s) {
    focused_ = s;
    PlaceFrame();
}

void FocusNavigator::PlaceFrame() {
    if (!frame) return;
    engine::Selectable* s = focused_.get();
    if (!s) {
        frame->go().SetActive(false);
        return;
    }
    auto* rt = s->go().GetComponent<engine::RectTransform>();
    frame->go().SetParent(&s->go(), false);
    frame->anchorMin = frame->anchorMax = engine::Vec2{0.5f};
    frame->anchoredPosition = engine::Vec2{0};
    // A control with a sizeDelta of 100 by 40 gets a frame of 114 by 54.
    frame->sizeDelta = (rt ? rt->sizeDelta : engine::Vec2{0}) + engine::Vec2{14};
    frame->go().SetSiblingIndex(0);  // behind the control's own picture: a rim round it
    frame->go().SetActive(true);
}

void FocusNavigator::Move(engine::Vec2 direction) {
    const int w = world().screenWidth, h = world().screenHeight;
    const std::vector<engine::Selectable*> all = Candidates();
    if (all.empty()) return;
    engine::Selectable* from = focused_.get();
    // A focus that has left the candidates counts as none, and so does a preset control outside
    // the open panel.
    if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
        if (firstSelected && std::find(all.begin(), all.end(), firstSelected) != all.end()) {
            Focus(firstSelected);
            return;
        }
        // The first press shows where the focus is: the control nearest the top left.
        engine::Selectable* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (engine::Selectable* s : all) {
            const engine::Vec2 c = Centre(s->go().GetComponent<engine::RectTransform>()->ScreenRect(w, h));
            // The lowest score wins, and y grows upwards, so height counts double: (100, 700)
            // scores -1300 and beats (50, 600) with -1150.
            const float score = c.x - 2 * c.y;
            if (score < bestScore) bestScore = score, best = s;
        }
        Focus(best);
        return;
    }
    const engine::Vec2 origin = Centre(from->go().GetComponent<engine::RectTransform>()->ScreenRect(w, h));
    engine::Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Selectable* s : all) {
        if (s == from) continue;
        const engine::Vec2 d =
            Centre(s->go().GetComponent<engine::RectTransform>()->ScreenRect(w, h)) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        // Skips controls behind or level with the focus. A zero direction gives 0 for each of
        // them, so it can place a first focus but not shift an existing one.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Sideways distance counts double. On a press to the right, a control 100 across and 10 up
        // scores 120 and beats one 60 across and 40 up, which scores 140.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = s;
    }
    if (best) Focus(best);
}

void FocusNavigator::Press() {
    engine::Selectable* s = focused_.get();
    if (!s || !s->IsInteractable()) return;
    engine::Ref<engine::Selectable> keep = s;
    if (auto* b = dynamic_cast<engine::Button*>(s))
        b->Click();
    else if (auto* t = dynamic_cast<engine::Toggle*>(s))
        t->Click();
    // The click may have changed the focus or the control's size, so the frame is placed again
    // from the current state.
    PlaceFrame();
}

void FocusNavigator::Update() {
    const engine::Input& in = world().input();
    if (engine::Selectable* s = focused_.get(); s && !s->IsInteractable()) Focus(nullptr);
    if (engine::Selectable* s = focused_.get())
        if (auto* edit = s->go().GetComponent<TextInput>();
            edit && (edit->editing() || edit->ChangedThisFrame()))
            return;  // the field takes the keys while it is edited
    // When a modal panel opens over the focused control, the focus is dropped here, before the
    // keys are read, so they act inside the panel.
    if (focused_.get() && !focused_->go().IsChildOf(Scope())) Focus(nullptr);
    if (Pressed(in, {"up", "pad_dpup"})) Move({0, 1});
    if (Pressed(in, {"down", "pad_dpdown"})) Move({0, -1});
    if (Pressed(in, {"left", "pad_dpleft"})) Move({-1, 0});
    if (Pressed(in, {"right", "pad_dpright"})) Move({1, 0});
    if (Pressed(in, {"return", "keypad enter", "pad_a"})) {
        if (!focused_.get())
            Move({0, 0});
        else
            Press();
    }
}
