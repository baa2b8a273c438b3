/*
 * Makes the HUD's basic widgets out of engine components and connects their events to component
 * methods. Each widget starts with Node, which creates the object and turns a Place into its
 * rectangle; images, texts, buttons and toggles are then added to that object or to children of
 * it. Translated text is a Readout with a LocalizedText beside it. The wiring functions keep plain
 * pointers in the event handlers, so a target must live as long as the widget that calls it.
 */
#include "content/hud/widget_kit.h"

#include "presentation/localized_text.h"

namespace content::hud {

namespace {

// Methods are found by name at run time, so a misspelt `op` still compiles and shows up only as
// this log entry when the control is used. `target` must not be null.
void Call(engine::Component* target, const std::string& op, const engine::Value& arg) {
    if (!target->Call(op, arg)) engine::log::Error("HUD: {}.{} cannot be called", target->typeName(), op);
}

}  // namespace

Place Fill() {
    Place p;
    // Node then ignores the anchor and size but still applies the position.
    p.stretch = true;
    return p;
}

engine::GameObject* Node(engine::World& world, engine::GameObject* parent, const std::string& name,
                         const Place& p) {
    auto* obj = world.CreateObject(name, parent);
    auto* rect = obj->AddComponent<engine::RectTransform>();
    if (p.stretch) {
        // Anchors in opposite corners tie the rectangle to its parent's edges, and a sizeDelta of
        // 0 then means exactly the parent's size.
        rect->anchorMin = Vec2{0};
        rect->anchorMax = Vec2{1};
        rect->sizeDelta = Vec2{0};
    } else {
        // With both anchors on one point, sizeDelta is the plain width and height, and the
        // position is an offset from that point: anchor {0.5, 1} with position {0, -45} lies 45
        // below the middle of the parent's top edge.
        rect->anchorMin = p.anchor;
        rect->anchorMax = p.anchor;
        rect->sizeDelta = p.size;
    }
    rect->anchoredPosition = p.position;
    return obj;
}

engine::Image* AddImage(engine::GameObject* obj, const std::string& sprite, engine::Color color) {
    auto* img = obj->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

engine::Text* Readout(engine::World& world, engine::GameObject* parent, const std::string& name,
                      const Place& p, const std::string& text, int fontSize) {
    auto* obj = Node(world, parent, name, p);
    auto* label = obj->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

engine::Text* Label(engine::World& world, engine::GameObject* parent, const std::string& name, const Place& p,
                    const std::string& english, const std::string& indonesian, int fontSize) {
    auto* label = Readout(world, parent, name, p, english, fontSize);
    // The order is fixed, English first and Indonesian second.
    label->go().AddComponent<LocalizedText>()->localizedText = {english, indonesian};
    return label;
}

engine::Button* MakeButton(engine::World& world, engine::GameObject* parent, const std::string& name,
                           const Place& p, const std::string& sprite, const std::string& english,
                           const std::string& indonesian) {
    auto* obj = Node(world, parent, name, p);
    AddImage(obj, sprite);
    auto* button = obj->AddComponent<engine::Button>();
    // The caption hangs below the button's bottom edge and is 40 wider than the button. Callers
    // that want text inside the button leave the caption out and add a label of their own.
    if (!english.empty())
        Label(world, obj, "Caption", Place{Vec2{0.5f, 0}, Vec2{0, -14}, Vec2{p.size.x + 40, 24}}, english,
              indonesian, 16);
    return button;
}

engine::Button* TextButton(engine::World& world, engine::GameObject* parent, const std::string& name,
                           const Place& p, const std::string& english, const std::string& indonesian,
                           engine::Color color, int fontSize) {
    auto* obj = Node(world, parent, name, p);
    AddImage(obj, "rounded", color);
    // Covers the whole button, unlike the caption that MakeButton places underneath.
    Label(world, obj, "Label", Fill(), english, indonesian, fontSize);
    return obj->AddComponent<engine::Button>();
}

engine::Toggle* MakeToggle(engine::World& world, engine::GameObject* parent, const std::string& name,
                           const Place& p, const std::string& english, const std::string& indonesian) {
    auto* obj = Node(world, parent, name, p);
    AddImage(obj, "hud_toggle");
    auto* toggle = obj->AddComponent<engine::Toggle>();
    auto* mark = Node(world, obj, "Checkmark", Place{Vec2{0, 0.5f}, Vec2{22, 0}, Vec2{28}});
    AddImage(mark, "hud_check");
    // The left 44 are kept for the check mark. In a toggle 200 wide the caption is 156 wide and
    // centred at 44 + 78 = 122, so it ends at the right edge.
    auto* caption =
        Label(world, obj, "Caption",
              Place{Vec2{0, 0.5f}, Vec2{44 + (p.size.x - 44) / 2, 0}, Vec2{p.size.x - 44, p.size.y}}, english,
              indonesian, 20);
    caption->alignment = engine::Text::Align::Left;
    // The check mark shows the state.
    mark->SetActive(false);
    // Runs only on changes that notify; code that sets the state silently has to switch the mark
    // itself, as MakeRadio does.
    toggle->onValueChanged.AddBound([mark](bool on) { mark->SetActive(on); });
    return toggle;
}

void CallOnClick(engine::Button* button, engine::Component* target, const std::string& op,
                 engine::Value arg) {
    // `op` and `arg` are copied, since the caller's values may be gone when the click comes.
    button->onClick.AddBound([target, op, arg] { Call(target, op, arg); });
}

void CallClassOnClick(engine::Button* button, const std::string& className, const std::string& op) {
    engine::World* world = &button->world();
    // The target is looked up at each click, so it may be created after the button; if there is
    // none, the click only logs a warning.
    button->onClick.AddBound([world, className, op] {
        if (auto* target = world->FindComponentByClass(className))
            Call(target, op, {});
        else
            engine::log::Warn("HUD: no {} for {}", className, op);
    });
}

void CallOnChange(engine::Toggle* toggle, engine::Component* target, const std::string& op) {
    toggle->onValueChanged.AddBound([target, op](bool on) { Call(target, op, on); });
}

void CallWhenOn(engine::Toggle* toggle, engine::Component* target, const std::string& op, engine::Value arg) {
    // Events for going off are dropped, and `arg` is the value given when binding, not the
    // toggle's state.
    toggle->onValueChanged.AddBound([target, op, arg](bool on) {
        if (on) Call(target, op, arg);
    });
}

// Keeps one toggle on once any has been chosen. With A on, pressing B runs B's handler, which
// switches A off; A's handler then finds B on and returns. Pressing A again finds none on and
// restores A. This counts on isOn() giving the new state by the time handlers run.
void MakeRadio(const std::vector<engine::Toggle*>& toggles) {
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        engine::Toggle* self = toggles[i];
        // Each handler holds its own copy of the list, so the caller may pass a temporary one.
        self->onValueChanged.AddBound([toggles, self](bool on) {
            if (on) {
                for (auto* other : toggles)
                    if (other != self) other->SetIsOn(false);
                return;
            }
            for (auto* other : toggles)
                if (other->isOn()) return;
            // Set silently so that the setting handlers do not run again for a choice that has not
            // changed. That also skips the handler that shows the check mark, hence the next line,
            // which needs a child named as MakeToggle names it.
            self->SetIsOnWithoutNotify(true);  // the chosen one stays chosen
            self->go().Find("Checkmark")->SetActive(true);
        });
    }
}

}  // namespace content::hud
