/*
 * Works out widget rectangles, combines canvas groups along the parent chain, splits tagged text
 * into styled runs and turns input on controls into events. Clicks and presses first pass
 * IsInteractable, which also asks GroupInteractable about the groups above. SetIsOn and SetValue
 * skip that check, so code can change a control the user cannot, and they raise an event only when
 * the stored value changes.
 */
#include "platform/engine/widgets.h"

#include <cmath>
#include <cstdlib>

namespace engine {

// With a reference of 1920x1080 and a 3840x1080 window, lw is 1 and lh is 0: a match of 0 gives 2,
// a match of 1 gives 1, and 0.5 gives about 1.41. A reference with a side of zero or less means no
// scaling.
float Canvas::ScaleFactor(int screenW, int screenH) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Log-space blend between matching width and matching height.
    const float lw = std::log2(static_cast<float>(screenW) / referenceResolution.x);
    const float lh = std::log2(static_cast<float>(screenH) / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

void RectTransform::Expose(Exposer& e) {
    Super::Expose(e);
    e.Property<RectTransform, Vec3>(
        "anchoredPosition", [](const RectTransform& r) { return Vec3(r.anchoredPosition, 0); },
        [](RectTransform& r, Vec3 v) { r.anchoredPosition = Vec2(v); });
}

// The scale comes from the nearest canvas above and the parent rectangle from the nearest
// RectTransform above, found by recursion. Objects with neither are passed through as if they were
// not there.
Rect RectTransform::ScreenRect(int screenW, int screenH) const {
    const GameObject& o = go();
    const Rect screen{0, 0, static_cast<float>(screenW), static_cast<float>(screenH)};
    if (o.GetComponent<Canvas>()) return screen;  // a root canvas covers the screen
    float scale = 1;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) {
            scale = c->ScaleFactor(screenW, screenH);
            break;
        }
    Rect parent = screen;
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        if (auto* rt = p->GetComponent<RectTransform>()) {
            parent = rt->ScreenRect(screenW, screenH);
            break;
        }
        // A canvas without a RectTransform fills the screen, so nothing above it may affect the
        // result.
        if (p->GetComponent<Canvas>()) break;
    }
    return RectIn(parent, scale);
}

// Anchors are fractions of the parent; sizeDelta and anchoredPosition are unscaled units added on
// top. In an 800x600 parent at the origin, with anchors and pivot at 0.5, sizeDelta (200, 100),
// anchoredPosition (10, 0) and scale 2, the size is 400x200, the pivot lands at (420, 300) and the
// corner at (220, 200).
Rect RectTransform::RectIn(const Rect& parent, float scale) const {
    const float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
    const float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
    const float w = (ax1 - ax0) + sizeDelta.x * scale;
    const float h = (ay1 - ay0) + sizeDelta.y * scale;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale;
    return Rect{px - w * pivot.x, py - h * pivot.y, w, h};
}

void CanvasGroup::Expose(Exposer& e) {
    Super::Expose(e);
    e.Field("alpha", &CanvasGroup::alpha);
    e.Field("interactable", &CanvasGroup::interactable);
    e.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// Enabled groups multiply, so two nested groups at 0.5 give 0.25.
float GroupAlpha(const GameObject& obj) {
    float a = 1;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

// One enabled group that refuses is enough, and a group that blocks no raycasts counts as
// refusing.
bool GroupInteractable(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>();
            g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
            return false;
    return true;
}

void Image::Expose(Exposer& e) {
    Super::Expose(e);
    e.Field("sprite", &Image::sprite);
    e.Field("fillAmount", &Image::fillAmount);
}

void Text::Expose(Exposer& e) {
    Super::Expose(e);
    e.Field("text", &Text::text);
}

namespace {
// Takes a lower-case name, #RRGGBB or #RRGGBBAA, optionally in double quotes. On failure it
// returns false and leaves `out` untouched.
bool ParseColor(std::string_view v, Color& out) {
    struct Named {
        const char* n;
        Color c;
    };
    static const Named named[] = {{"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
                                  {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
                                  {"orange", {1, 0.65f, 0, 1}}, {"lime", {0, 1, 0, 1}},
                                  {"cyan", {0, 1, 1, 1}}};
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    for (auto& n : named)
        if (v == n.n) return out = n.c, true;
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    // Reads two hex digits as one channel: "80" is 128, or about 0.5.
    auto hex = [&](std::size_t i) {
        return static_cast<float>(std::strtol(std::string(v.substr(i, 2)).c_str(), nullptr, 16)) / 255.0f;
    };
    out = Color(hex(1), hex(3), hex(5), v.size() == 9 ? hex(7) : 1.0f);
    return true;
}
}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, Color base, bool baseBold) {
    std::vector<TextRun> runs;
    // A stack, so that /color returns to the enclosing colour. The base colour at the bottom is
    // never popped, which keeps colors.back() valid.
    std::vector<Color> colors{base};
    int bold = baseBold ? 1 : 0;
    std::string cur;
    // Must run before a tag changes the style, because the text gathered so far belongs to the old
    // one. Empty text makes no run.
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, colors.back(), bold > 0});
        cur.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const auto close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string_view tag(text.data() + i + 1, close - i - 1);
                Color c;
                bool known = true;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    if (bold > 0) --bold;
                } else if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back(c);
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else {
                    // An unknown tag stays in the text. Only its '<' is consumed here, so in
                    // "<x<b>" the inner <b> is still recognised.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur += text[i++];
    }
    flush();
    return runs;
}

// Removes just the tags ParseRichText understands, so the result matches the characters it puts in
// its runs.
std::string StripRichText(const std::string& text) {
    std::string out;
    for (auto& r : ParseRichText(text, Color(1), false)) out += r.text;
    return out;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupInteractable(go());
}

void Button::Expose(Exposer& e) {
    Super::Expose(e);
    e.Op("Click", &Button::ClickOp);
    e.Field("interactable", &Button::interactable);
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.InvokeFrom(&go());
    return true;
}

bool Button::PointerDown() {
    if (!IsInteractable()) return false;
    pressed = true;
    onPointerDown.InvokeFrom(&go());
    return true;
}

// Checks only `pressed`, not IsInteractable, so a button disabled while held down still raises its
// release.
void Button::PointerUp() {
    if (!pressed) return;
    pressed = false;
    onPointerUp.InvokeFrom(&go());
}

void Toggle::Expose(Exposer& e) {
    Super::Expose(e);
    e.Op("SetIsOn", &Toggle::SetIsOn);
    e.Property<Toggle, bool>(
        "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.SetIsOn(v); });
    e.Field("interactable", &Toggle::interactable);
}

// The new state is stored before the event, so a handler reads the new value, and one that sets
// the same value again stops at the first line.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.InvokeFrom(&go(), on);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Slider::Expose(Exposer& e) {
    Super::Expose(e);
    e.Op("SetValue", &Slider::SetValue);
    e.Property<Slider, float>(
        "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); });
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its bounds in order; taking the min and max here lets a slider have
    // minValue above maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
}

// Compares the stored results, not the request: a slider at its maximum of 10 that is asked for 15
// stays at 10 and raises nothing.
void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.InvokeFrom(&go(), value_);
}

}  // namespace engine
