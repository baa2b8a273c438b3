/*
 * Turns SDL events into the engine's input state and into presses on HUD controls. A frame runs
 * SetViewport and BeginFrame, then Handle for each event, then EndFrame, which writes the axes the
 * world reads. Keys and pad buttons are stored under their names and also looked up in the
 * bindings; the action found either clicks a named control or counts as a driving axis. Mouse and
 * fingers become pointers that stay tied to the control they went down on. Held actions and
 * pointers are remembered between events, which lets ReleaseAll drop everything when the window
 * loses focus.
 */
#include "app/game/input_router.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/hud/controls_menu.h"
#include "content/hud/hud_names.h"

namespace game {

namespace {
// The mouse's pointer id; it shares the pointer slots with fingers, which use SDL's finger ids.
constexpr std::int64_t kMouse = -1;
constexpr float kMouseAxisScale = 0.1f;  // "Mouse X"/"Mouse Y" per pixel of movement
constexpr float kStickDeadZone = 0.15f;

// Removes the dead zone and stretches the rest back to the full range, so the value grows from 0
// at the zone's edge without a jump. A raw 0.5 becomes (0.5 - 0.15) / 0.85, about 0.41, and 1
// stays 1. The clamp is for -32768, which divides to slightly below -1.
float StickValue(Sint16 v) {
    const float f = std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(f) < kStickDeadZone) return 0;
    return (f - std::copysign(kStickDeadZone, f)) / (1 - kStickDeadZone);
}
}  // namespace

InputRouter::InputRouter(engine::World& world, KeyBindings& bindings, engine::WidgetWalker& walker)
    : world_(world), bindings_(bindings), walker_(walker) {
    world_.input().touches.reserve(16);
    world_.input().touchSupported = SDL_GetNumTouchDevices() > 0;
    keyScratch_.reserve(32);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

InputRouter::~InputRouter() {
    for (SDL_GameController* c : controllers_)
        if (c) SDL_GameControllerClose(c);
}

void InputRouter::SetViewport(int windowW, int windowH, int drawableW, int drawableH) {
    // Sizes are at least 1 because ToScreen divides by the window's, and a window may report zero.
    windowW_ = std::max(windowW, 1);
    windowH_ = std::max(windowH, 1);
    drawW_ = std::max(drawableW, 1);
    drawH_ = std::max(drawableH, 1);
}

// Scales window units to drawable pixels and flips y, which SDL counts from the top and the engine
// from the bottom. With a 1280x720 window and a 2560x1440 drawable, (100, 20) becomes (200, 1400).
engine::Vec2 InputRouter::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(drawW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawH_) / static_cast<float>(windowH_);
    return {x * sx, static_cast<float>(drawH_) - y * sy};
}

// Lower-cases SDL's name, giving "left shift" for "Left Shift". Handle forms its names the same
// way, and the two must agree for a binding to match.
std::string InputRouter::KeyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

bool InputRouter::IsKnownKey(std::string_view name) {
    // SDL takes any single character as a key of its own, control characters too.
    if (name.empty() || name.size() > 32) return false;
    // The cast matters: bytes of a UTF-8 name can be negative as plain char and would otherwise
    // count as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    const std::string n(name);
    return SDL_GetKeyFromName(n.c_str()) != SDLK_UNKNOWN;
}

bool InputRouter::IsKnownPadButton(std::string_view name) {
    if (!name.starts_with(kPadPrefix)) return false;
    // What follows the prefix must be SDL's own button name, such as "a" or "dpup". The copy gives
    // SDL the terminated string it needs, which a view does not promise.
    const std::string button(name.substr(kPadPrefix.size()));
    return SDL_GameControllerGetButtonFromString(button.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

void InputRouter::BeginFrame() {
    mouseDx_ = mouseDy_ = 0;
    auto& touches = world_.input().touches;
    // A finished touch stays in the list for the frame in which it ended and is dropped here at
    // the start of the next.
    std::erase_if(touches, [](const engine::Touch& t) {
        return t.phase == engine::Touch::Phase::Ended || t.phase == engine::Touch::Phase::Canceled;
    });
    // The remaining fingers count as still until an event says otherwise, since SDL sends nothing
    // for a finger that does not move.
    for (engine::Touch& t : touches) {
        t.phase = engine::Touch::Phase::Stationary;
        t.deltaPosition = engine::Vec2(0);
    }
}

engine::GameObject* InputRouter::FindControl(const char* name) const {
    engine::GameObject* found = nullptr;
    // The HUD is searched first, so its control wins over an object of the same name elsewhere in
    // the scene. The result is null when neither search finds one.
    if (engine::GameObject* root = world_.Find(content::hud::kRoot)) found = root->FindDeep(name);
    if (!found) found = world_.Find(name);
    return found;
}

namespace {

// A hidden control acts for its key when its own flags allow it: what a click would do if its panel
// were shown.
bool ClickHidden(engine::Button& button, bool held) {
    if (!button.interactable || !button.enabled() || !engine::GroupInteractable(button.go())) return false;
    // A held control needs its press as well as its click. The caller keeps the button, so that
    // ActionUp can end the press later.
    if (held) {
        button.pressed = true;
        button.onPointerDown.InvokeFrom(&button.go());
    }
    button.onClick.InvokeFrom(&button.go());
    return true;
}

bool ClickHidden(engine::Toggle& toggle) {
    if (!toggle.interactable || !toggle.enabled() || !engine::GroupInteractable(toggle.go())) return false;
    toggle.SetIsOn(!toggle.isOn());
    return true;
}

}  // namespace

// Acts once per press: the flag turns away a second key of the same action until ActionUp clears
// it. It is set before the control is looked up, because driving actions have no control and are
// read from the flag alone. A visible control gets a normal click, a hidden one is clicked only if
// the action allows it, and otherwise the press is just logged.
void InputRouter::ActionDown(Action a) {
    const std::size_t i = static_cast<std::size_t>(a);
    if (actionHeld_[i]) return;
    actionHeld_[i] = true;
    const ActionInfo& info = Info(a);
    if (!info.control) return;  // driving: read as axes in EndFrame
    // A control that stands in for the usual one while it is shown (the option panel's Resume).
    engine::GameObject* shown = info.whileShown ? FindControl(info.whileShown) : nullptr;
    const bool standIn = shown && shown->activeInHierarchy();
    const char* control = standIn ? info.whileShown : info.control;
    engine::GameObject* obj = standIn ? shown : FindControl(info.control);
    if (!obj || (!obj->activeInHierarchy() && !info.whileHidden)) {
        engine::log::Info("input: {} does nothing, {} is hidden", info.name, control);
        return;
    }
    if (!obj->activeInHierarchy()) {
        bool acted = false;
        if (auto* button = obj->GetComponent<engine::Button>()) {
            acted = ClickHidden(*button, info.held);
            // Kept only if the press took effect, so ActionUp never releases a button that refused
            // it.
            if (acted && info.held) heldButtons_[i] = button;
        } else if (auto* toggle = obj->GetComponent<engine::Toggle>()) {
            acted = ClickHidden(*toggle);
        }
        engine::log::Info("input: {} {} {} (hidden)", info.name, acted ? "acts on" : "does nothing,",
                          info.control);
        return;
    }
    if (auto* button = obj->GetComponent<engine::Button>()) {
        if (!button->IsInteractable()) {
            engine::log::Info("input: {} does nothing, {} is not interactable", info.name, control);
            return;
        }
        if (info.held && button->PointerDown()) heldButtons_[i] = button;
        // A key clicks on the way down, unlike a pointer, whose click waits for the release. The
        // press at the line above comes first, so a held button sees down, then click, then up.
        button->Click();
    } else if (auto* toggle = obj->GetComponent<engine::Toggle>()) {
        toggle->Click();
    }
    engine::log::Info("input: {} acts on {}", info.name, control);
}

// Can be called for an action that is not held: the flag is already false and there is no button
// to release. ReleaseAll counts on this when it runs through all actions.
void InputRouter::ActionUp(Action a) {
    const std::size_t i = static_cast<std::size_t>(a);
    actionHeld_[i] = false;
    if (engine::Button* b = heldButtons_[i].get()) b->PointerUp();
    heldButtons_[i] = nullptr;
}

void InputRouter::ReleaseAll() {
    for (int a = 0; a < kActionCount; ++a) ActionUp(static_cast<Action>(a));
    // The pointers are lifted at a point far off the screen, which lies in no control's rectangle,
    // so letting go does not count as a click.
    for (Pointer& p : pointers_)
        if (p.down) PointerUp(p.id, engine::Vec2(-1e6f));
    engine::Input& in = world_.input();
    // These keys are released by name, bound or not; the loop after them covers whatever the
    // keyboard bindings hold.
    for (const auto& keys : {"up", "down", "left", "right", "space"}) in.SetKey(keys, false);
    for (int a = 0; a < kActionCount; ++a)
        for (const std::string& k : bindings_.Keys(static_cast<Action>(a))) in.SetKey(k, false);
    in.SetMouseButton(0, false);
    in.SetMouseButton(1, false);
    in.SetMouseButton(2, false);
}

// Slots that are up are passed over, as they still carry the id of their last pointer.
InputRouter::Pointer* InputRouter::FindPointer(std::int64_t id) {
    for (Pointer& p : pointers_)
        if (p.down && p.id == id) return &p;
    return nullptr;
}

// Places the value by the pointer's share of the width. For a rectangle starting at 100 and 200
// wide, with a range of 0 to 10, x = 250 gives 0.75 and so 7.5, or 8 with whole numbers. Points
// outside stop at the ends, and a rectangle without width is skipped to avoid dividing by zero.
void InputRouter::SlideTo(engine::Slider& s, const engine::Rect& r, engine::Vec2 p) {
    if (r.width <= 0) return;
    const float t = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
    float v = s.minValue + (s.maxValue - s.minValue) * t;
    if (s.wholeNumbers) v = std::round(v);
    s.SetValue(v);
}

void InputRouter::PointerDown(std::int64_t id, engine::Vec2 p) {
    Pointer* slot = nullptr;
    for (Pointer& ptr : pointers_)
        if (!ptr.down) {
            slot = &ptr;
            break;
        }
    // With every slot in use the new pointer is ignored; its later moves and release then find no
    // slot and do nothing.
    if (!slot) return;
    *slot = Pointer{};
    slot->down = true;
    slot->id = id;
    slot->position = p;
    // The slot is already taken at this point, so a pointer that hits nothing is still tracked
    // until it lifts. The hit may be a child of the steering wheel, which is why the loop below
    // climbs through the parents.
    const engine::WidgetHit hit = engine::HitTest(walker_, world_, drawW_, drawH_, p);
    if (!hit.object) return;
    // The steering wheel takes drags on itself.
    for (const engine::GameObject* o = hit.object; o; o = o->parent())
        if (auto* wheel = o->GetComponent<vehicle::SteeringWheel>(); wheel && wheel->isActiveAndEnabled()) {
            wheel->PointerDown(p);
            slot->wheel = wheel;
            return;
        }
    if (!hit.control || !hit.control->IsInteractable()) return;
    slot->control = hit.control;
    // The rectangle from the moment of the press serves the whole gesture, both for sliding and
    // for judging the release.
    slot->rect = hit.controlRect;
    if (auto* b = dynamic_cast<engine::Button*>(hit.control)) b->PointerDown();
    if (auto* s = dynamic_cast<engine::Slider*>(hit.control)) SlideTo(*s, slot->rect, p);
}

void InputRouter::PointerMove(std::int64_t id, engine::Vec2 p) {
    Pointer* ptr = FindPointer(id);
    if (!ptr) return;
    ptr->position = p;
    if (auto* wheel = ptr->wheel.get()) wheel->PointerDrag(p);
    // Asked again on each move, since the slider can be disabled in the middle of a drag. The cast
    // gives null when the pointer holds no control or another kind.
    if (auto* s = dynamic_cast<engine::Slider*>(ptr->control.get()); s && s->IsInteractable())
        SlideTo(*s, ptr->rect, p);
}

void InputRouter::PointerUp(std::int64_t id, engine::Vec2 p) {
    Pointer* ptr = FindPointer(id);
    if (!ptr) return;
    ptr->down = false;
    if (auto* wheel = ptr->wheel.get()) wheel->PointerUp();
    engine::Selectable* control = ptr->control.get();
    // The slot is emptied before any click handler runs, so a handler finds no pointer still tied
    // to this control.
    ptr->control = nullptr;
    ptr->wheel = nullptr;
    if (!control) return;
    // A click counts when the pointer comes up over the control it went down on.
    const bool over = ptr->rect.Contains(p);
    bool clicked = false;
    if (auto* b = dynamic_cast<engine::Button*>(control)) {
        // The button is released even if the pointer has left it, or it would stay pressed; only
        // the click depends on the position.
        b->PointerUp();
        clicked = over && b->Click();
    } else if (auto* t = dynamic_cast<engine::Toggle*>(control)) {
        clicked = over && t->Click();
    }
    if (clicked)
        engine::log::Info("input: {} clicks {}", id == kMouse ? "the mouse" : "a touch", control->go().name);
}

void InputRouter::TouchEvent(const SDL_TouchFingerEvent& f, engine::Touch::Phase phase) {
    // SDL gives finger positions as fractions from the top left. On a 2560x1440 drawable, (0.5,
    // 0.25) becomes (1280, 1080).
    const engine::Vec2 p{f.x * static_cast<float>(drawW_), (1 - f.y) * static_cast<float>(drawH_)};
    auto& touches = world_.input().touches;
    const int id = static_cast<int>(f.fingerId);
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const engine::Touch& t) { return t.fingerId == id; });
    if (phase == engine::Touch::Phase::Began) {
        // An id can still be listed when the finger lifted and landed again within one frame. Its
        // entry is then started afresh, which keeps one entry per id.
        if (it == touches.end()) {
            touches.push_back(engine::Touch{id, p, engine::Vec2(0), phase});
        } else {
            *it = engine::Touch{id, p, engine::Vec2(0), phase};
        }
        PointerDown(f.fingerId, p);
        return;
    }
    // Movement or release of a finger whose landing was not seen is dropped.
    if (it == touches.end()) return;
    if (phase == engine::Touch::Phase::Moved) {
        // Several moves can arrive in one frame, so they add up: 10 and then 15 pixels give 25.
        // The position is updated last, so each step is measured from the one before.
        it->deltaPosition += p - it->position;
        // A finger that lands and moves in the same frame keeps Began, otherwise the world would
        // miss that it is new.
        if (it->phase != engine::Touch::Phase::Began) it->phase = phase;
        PointerMove(f.fingerId, p);
    } else {
        it->phase = phase;
        PointerUp(f.fingerId, p);
    }
    it->position = p;
}

void InputRouter::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    for (SDL_GameController*& c : controllers_)
        if (!c) {
            // If opening fails the slot stays null and remains free for the next controller; with
            // no free slot the device is ignored.
            c = SDL_GameControllerOpen(deviceIndex);
            engine::log::Info("controller: {}", c ? SDL_GameControllerName(c) : SDL_GetError());
            return;
        }
}

void InputRouter::ControllerButton(std::uint8_t button, bool down) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    if (!name) return;
    keyScratch_.assign(kPadPrefix);
    keyScratch_ += name;
    world_.input().SetKey(keyScratch_, down);  // menus read the d-pad and A as keys ("pad_dpup")
    // Only the press goes to the listening menu; the release carries on to the bindings below.
    if (auto* menu = content::hud::ControlsMenu::Listening(); menu && down) {
        menu->Assign(keyScratch_, true);
        return;
    }
    Action a;
    if (!pads_->Find(keyScratch_, a)) return;
    down ? ActionDown(a) : ActionUp(a);
}

void InputRouter::Handle(const SDL_Event& e) {
    engine::Input& in = world_.input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Everything is let go first, so whatever reacts to the lost focus no longer sees
                // a key held. The matching key releases may go to another window.
                ReleaseAll();
                world_.SetApplicationFocus(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                world_.SetApplicationFocus(true);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Taken before the bindings, so F12 never reaches an action. It only leaves a request,
            // to be answered after drawing.
            if (e.key.keysym.sym == SDLK_F12) {
                if (down && !e.key.repeat) screenshot_ = true;
                break;
            }
            keyScratch_ = SDL_GetKeyName(e.key.keysym.sym);
            for (char& c : keyScratch_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (e.key.repeat) break;
            // The controls screen takes the next key press for itself.
            if (auto* menu = content::hud::ControlsMenu::Listening(); menu && down) {
                menu->Assign(keyScratch_, false);
                break;
            }
            // The state must be updated before the check below, so that the released key no longer
            // counts. With two keys on one action, lifting one keeps the action going while the
            // other is down.
            in.SetKey(keyScratch_, down);
            Action a;
            if (bindings_.Find(keyScratch_, a)) {
                // Another key of the same action may still be held.
                bool stillHeld = false;
                for (const std::string& k : bindings_.Keys(a)) stillHeld = stillHeld || in.GetKey(k);
                if (down)
                    ActionDown(a);
                else if (!stillHeld)
                    ActionUp(a);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            const engine::Vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            in.mousePosition = p;
            // Summed over the frame's events, with y turned to point up; EndFrame scales the
            // total.
            mouseDx_ += static_cast<float>(e.motion.xrel);
            mouseDy_ -= static_cast<float>(e.motion.yrel);
            PointerMove(kMouse, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const engine::Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            in.mousePosition = p;
            // Any button other than left and right is reported as 2, and only the left one acts as
            // a pointer on controls.
            const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                          : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                : 2;
            in.SetMouseButton(b, down);
            if (b == 0) down ? PointerDown(kMouse, p) : PointerUp(kMouse, p);
            break;
        }
        case SDL_TEXTINPUT:
            in.textTyped += e.text.text;
            break;
        case SDL_FINGERDOWN:
            TouchEvent(e.tfinger, engine::Touch::Phase::Began);
            break;
        case SDL_FINGERMOTION:
            TouchEvent(e.tfinger, engine::Touch::Phase::Moved);
            break;
        case SDL_FINGERUP:
            TouchEvent(e.tfinger, engine::Touch::Phase::Ended);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal SDL passes the joystick's instance id, not the device index it gives when
            // one is added, hence the comparison through the open controller.
            for (SDL_GameController*& c : controllers_)
                if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    c = nullptr;
                }
            // A removed stick sends no event to return to the centre, so a steering or gas value
            // would stay on without this.
            stickX_ = lookX_ = triggerGas_ = triggerBrake_ = 0;
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The event's controller is not looked at: all open ones write the same values and the
            // latest event wins.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = StickValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) lookX_ = StickValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                triggerGas_ = std::max(0.0f, StickValue(e.caxis.value));
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                triggerBrake_ = std::max(0.0f, StickValue(e.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

void InputRouter::EndFrame() {
    engine::Input& in = world_.input();
    const auto held = [&](Action a) { return actionHeld_[static_cast<std::size_t>(a)]; };
    // Keys and triggers are added and clamped afterwards: the accelerate key with the gas trigger
    // at 0.4 makes 1.4, which becomes 1, while accelerate and brake keys together cancel out to 0.
    const float vertical = (held(Action::Accelerate) ? 1.0f : 0.0f) - (held(Action::Brake) ? 1.0f : 0.0f) +
                           triggerGas_ - triggerBrake_;
    const float horizontal =
        (held(Action::SteerRight) ? 1.0f : 0.0f) - (held(Action::SteerLeft) ? 1.0f : 0.0f) + stickX_;
    in.SetAxis("Vertical", std::clamp(vertical, -1.0f, 1.0f));
    in.SetAxis("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
    in.SetAxis("Handbrake", held(Action::Handbrake) ? 1.0f : 0.0f);
    // Ten units of movement in a frame give 1.0. Unlike the driving axes this one is not clamped,
    // so a fast sweep goes beyond 1.
    in.SetAxis("Mouse X", mouseDx_ * kMouseAxisScale);
    in.SetAxis("Mouse Y", mouseDy_ * kMouseAxisScale);
    in.SetAxis("Look X", lookX_);  // the right stick: turns the lobby's view
}

}  // namespace game
