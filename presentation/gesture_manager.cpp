/*
 * Polls the mouse, an optional axis and the first finger each frame and raises static events, so
 * subscribers need no reference to the component. The sources are read one after another, and more
 * than one may raise events in the same frame. Begin and end pass the position on as read, while a
 * move is first reduced to its direction.
 */
#include "presentation/gesture_manager.h"

#include <cmath>

// A step of (3, 4) has length 5 and becomes (0.6, 0.8). A zero or non-finite length gives the zero
// vector instead of a division that yields NaN.
engine::Vec2 GestureManager::Direction(engine::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0 || !std::isfinite(length)) return engine::Vec2(0);
    return v / length;
}

void GestureManager::Update() {
    const engine::Input& in = world().input();
    const engine::Vec3 mouse{in.mousePosition.x, in.mousePosition.y, 0};
    // The mouse, always.
    if (in.GetMouseButton(0) && !mouseHeld_) {
        // Starting from the press position makes the first step zero instead of a jump from where
        // the last drag ended.
        lastPos = mouse;
        OnBegin.Raise(in.mousePosition);
    }
    if ((move.empty() || in.GetKey(move)) && in.GetMouseButton(0)) {
        deltaPos = mouse - lastPos;
        lastPos = mouse;
        OnMoving.Raise(Direction({deltaPos.x, deltaPos.y}));
    }
    if (!in.GetMouseButton(0)) OnEnd.Raise(in.mousePosition);
    mouseHeld_ = in.GetMouseButton(0);
    if (!stickAxis.empty()) {
        const float stick = in.GetAxis(stickAxis);
        // Only the sign of the deflection survives: 0.3 is sent as 1 and -0.3 as -1.
        if (stick != 0) OnMoving.Raise(Direction({stick, 0}));
    }

    // The first finger, once registered.
    if (!registered || in.touchCount() == 0) return;
    const engine::Touch& t = in.touches.front();
    switch (t.phase) {
        case engine::Touch::Phase::Began:
            OnBegin.Raise(t.position);
            break;
        case engine::Touch::Phase::Moved:
            OnMoving.Raise(Direction(t.deltaPosition));
            break;
        case engine::Touch::Phase::Ended:
            OnEnd.Raise(t.position);
            break;
        default:
            break;
    }
}

// The events are static, so this removes the handlers of all subscribers, which must add them
// again to hear later gestures.
void GestureManager::OnDisable() {
    OnBegin.Clear();
    OnMoving.Clear();
    OnEnd.Clear();
}

void GestureManager::AddDebug(const std::string& message) {
    if (!debugLabel) return;
    if (!debugLabel->text.empty()) debugLabel->text += '\n';
    debugLabel->text += message;
}

void GestureManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetRegister", &GestureManager::SetRegister);
    e.Field("registered", &GestureManager::registered);
    e.Field("move", &GestureManager::move);
}
