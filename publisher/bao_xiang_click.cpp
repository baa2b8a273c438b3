/*
 * Counts down to its own closing: Update lowers the slider and adds up the time, and CloseThis
 * announces the end and destroys the object.
 */
#include "publisher/bao_xiang_click.h"

void BaoXiangClick::Start() {
    anim = go().GetComponentInChildren<engine::Animator>(true);
    autoClose = true;
}

void BaoXiangClick::Update() {
    const float dt = world().deltaTime();
    if (m_slider) m_slider->SetValue(m_slider->value() - valueReduceRate * dt);
    noClickTime += dt;
    if (noClickTime >= kCloseAfter && autoClose) CloseThis();
}

void BaoXiangClick::CloseThis() {
    // Both the timer and the exposed operation can get here; the latch lets ue, act and the
    // destruction happen once.
    if (closed_) return;
    closed_ = true;
    ue.InvokeFrom(&go());
    if (act) act();
    world().Destroy(gameObject());
}

void BaoXiangClick::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("noClickTime", &BaoXiangClick::noClickTime);
    e.Field("autoClose", &BaoXiangClick::autoClose);
    e.Op("BtnClick", &BaoXiangClick::BtnClick);
    e.Op("CloseThis", &BaoXiangClick::CloseThis);
}
