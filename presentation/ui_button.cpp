#include "presentation/ui_button.h"

#include "platform/audio.h"

void UIButton::Awake() {
    btn = go().GetComponent<engine::Button>();
}

void UIButton::OnEnable() {
    if (!btn) return;
    click_ = btn->onClick.AddListener([this] { audio::Play(sfxID); });
}

void UIButton::OnDisable() {
    // Only our own action goes, so a button shown many times still sounds once per click.
    if (btn && click_) btn->onClick.RemoveListener(click_);
    click_ = {};
}

void UIButton::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("sfxID", &UIButton::sfxID);
}
