/*
 * Small components that keep the HUD in step with the window, the dashboard's animator, the
 * steering settings and the car. Most work is polled in Update, while SteeringWheelLayout waits
 * for the UIManager's event. EngineOffHint and SpeedReadout idle until a car is connected, and the
 * hint triggers a FlashNotice, which then counts itself down.
 */
#include "content/hud/hud_behaviours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/ui_manager.h"

namespace content::hud {

void CanvasFit::Awake() {
    canvas_ = go().GetComponent<engine::Canvas>();
}

void CanvasFit::Update() {
    if (!canvas_ || world().screenHeight <= 0) return;
    const float aspect = static_cast<float>(world().screenWidth) / static_cast<float>(world().screenHeight);
    const float reference = canvas_->referenceResolution.x / canvas_->referenceResolution.y;
    // A 1600 × 720 window gives 2.22 against 1280 / 720 = 1.78, so the height is matched; 1024 ×
    // 768 gives 1.33, so the width is.
    canvas_->matchWidthOrHeight = aspect >= reference ? 1.0f : 0.0f;
}

void DashboardSlide::Awake() {
    anim_ = go().GetComponent<engine::Animator>();
    rect_ = go().GetComponent<engine::RectTransform>();
}

void DashboardSlide::Update() {
    if (!anim_ || !rect_) return;
    const float goal = anim_->GetFloat("FloatMultiplier") > 0 ? hiddenY : shownY;
    const float step = speed * world().unscaledDeltaTime();
    float& y = rect_->anchoredPosition.y;
    // Clamping at the goal prevents overshoot: from y = -10 towards 0, a step of 15 ends at 0, not
    // 5.
    y = goal > y ? std::min(goal, y + step) : std::max(goal, y - step);
}

void SteeringMethodView::OnEnable() {
    Apply(vehicle::SteeringSettings::Method());
}

void SteeringMethodView::Update() {
    const int method = vehicle::SteeringSettings::Method();
    if (method != shown_) Apply(method);
}

void SteeringMethodView::Apply(int method) {
    shown_ = method;
    if (buttons) buttons->SetActive(method == 0);
    if (wheel) wheel->SetActive(method == 1);
}

void SteeringWheelLayout::OnEnable() {
    UIManager::OnReverse += engine::Handler<bool>::Bind<&SteeringWheelLayout::OnReverse>(this);
}

void SteeringWheelLayout::OnDisable() {
    UIManager::OnReverse -= engine::Handler<bool>::Bind<&SteeringWheelLayout::OnReverse>(this);
}

void SteeringWheelLayout::OnReverse(bool reversed) {
    if (wheel) wheel->OnLayoutChanged(reversed);
}

void FlashNotice::Flash() {
    left_ = seconds;
    go().SetActive(true);
}

void FlashNotice::Update() {
    left_ -= world().unscaledDeltaTime();
    if (left_ <= 0) go().SetActive(false);
}

void FlashNotice::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Flash", &FlashNotice::Flash);
}

void EngineOffHint::Update() {
    if (!car || !hint || !car->canControl || car->engineState() != vehicle::EngineState::Off) return;
    const bool throttle = car->gasInput > 0.05f || (car->gasPedal && car->gasPedal->pressed);
    // Runs every frame, so a held throttle keeps restarting the countdown and the hint stays until
    // `seconds` after release.
    if (throttle) hint->Flash();
}

void SpeedReadout::Update() {
    if (!label || !car) return;
    const int kmh = static_cast<int>(std::lround(car->speed));
    // shown_ starts at -1, so a first reading of 0 is still written.
    if (kmh == shown_) return;
    shown_ = kmh;
    char text[16];
    std::snprintf(text, sizeof text, "%d km/h", kmh);
    label->text = text;  // short enough for the string's own buffer: no allocation
}

}  // namespace content::hud
