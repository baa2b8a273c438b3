/*
 * Steps an image through its sprites on clicks, with the click hooked up only while the component
 * is enabled.
 */
#include "presentation/ui_toggle_sprite.h"

void UIToggleSprite::Awake() {
    img = go().GetComponent<engine::Image>();
    btn = go().GetComponent<engine::Button>();
}

void UIToggleSprite::OnEnable() {
    if (!btn) return;
    btn->onClick.AddListener([this] {
        // Read at click time; a direct call to Toggle, as through the exposed operation, bypasses
        // it.
        if (canToggle) Toggle();
    });
}

void UIToggleSprite::OnDisable() {
    if (btn) btn->onClick.RemoveAllListeners();
}

void UIToggleSprite::Toggle() {
    if (sprites.empty()) return;
    // Wraps at the end: with three sprites, index 2 goes to 0. An empty list has returned already,
    // so the modulo never divides by zero.
    index = (index + 1) % static_cast<int>(sprites.size());
    if (img) img->sprite = sprites[static_cast<std::size_t>(index)];
}

void UIToggleSprite::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Toggle", &UIToggleSprite::Toggle);
    e.Field("index", &UIToggleSprite::index);
    e.Field("canToggle", &UIToggleSprite::canToggle);
}
