// The mover behind the tweens: one component per moving object, driven by the frame loop.

#include "platform/tween.h"

#include <algorithm>

namespace tween {

namespace {

// The enabled flag doubles as the "moving" state: Begin sets it, while arrival and Kill clear it.
class TweenMover : public engine::Component {
    BISKOTA_COMPONENT(TweenMover, engine::Component)
  public:
    bool widget = false;
    engine::Vec3 from{0}, to{0};
    float duration = 0, elapsed = 0;
    std::function<void()> onComplete;

    // Overwrites whatever move was running, including its action. A negative duration becomes 0,
    // which arrives at the next Update.
    void Begin(engine::Vec3 start, engine::Vec3 end, float seconds, std::function<void()> done, bool ui) {
        widget = ui;
        from = start;
        to = end;
        duration = std::max(0.0f, seconds);
        elapsed = 0;
        onComplete = std::move(done);
        SetEnabled(true);
    }

    void Update() override {
        elapsed += world().deltaTime();
        // A zero duration skips the division. With duration 2 and elapsed 0.5, t is 0.25, so a
        // move from 0 to 8 stands at 2; the cap at 1 prevents overshoot.
        const float t = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
        Place(from + (to - from) * t);
        if (t < 1) return;
        // Disabled before the action runs, since doing it afterwards would stop a move that the
        // action had just begun.
        SetEnabled(false);
        // A copy: the action may start the next move of this object.
        std::function<void()> done = std::move(onComplete);
        // Cleared by hand because a moved-from std::function has no specified content, and before
        // the call so that a new move's action survives.
        onComplete = nullptr;
        if (done) done();
    }

    void Place(engine::Vec3 p) {
        if (!widget) {
            go().SetPosition(p);
        } else if (auto* rt = go().GetComponent<engine::RectTransform>()) {
            rt->anchoredPosition = engine::Vec2(p);
        }
    }
};

// The mover stays on the object after its first move and is reused, which is how a new move
// replaces the old one.
TweenMover& MoverOf(engine::GameObject& obj) {
    if (auto* m = obj.GetComponent<TweenMover>()) return *m;
    return *obj.AddComponent<TweenMover>();
}

engine::Vec2 Centre(const engine::RectTransform& rt, const engine::World& w) {
    const engine::Rect r = rt.ScreenRect(w.screenWidth, w.screenHeight);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The search starts at the parent, and the nearest canvas above wins; without one, a pixel counts
// as one unit.
float CanvasScale(const engine::GameObject& obj) {
    const engine::World& w = obj.world();
    for (const engine::GameObject* p = obj.parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<engine::Canvas>()) return c->ScaleFactor(w.screenWidth, w.screenHeight);
    return 1;
}

}  // namespace

void MoveTo(engine::GameObject& obj, engine::Vec3 target, float duration, std::function<void()> onComplete) {
    MoverOf(obj).Begin(obj.position(), target, duration, std::move(onComplete), false);
}

void MoveToWidget(engine::GameObject& obj, const engine::GameObject& target, float duration,
                  std::function<void()> onComplete) {
    auto* rt = obj.GetComponent<engine::RectTransform>();
    auto* targetRt = target.GetComponent<engine::RectTransform>();
    if (!rt || !targetRt) {
        engine::log::Error("tween: {} or {} is not an interface widget", obj.name, target.name);
        // Leaves a running move alone, and `onComplete` is never called.
        return;
    }
    const engine::World& w = obj.world();
    const float scale = CanvasScale(obj);
    // Screen pixels become canvas units: a gap of 300 pixels at scale 1.5 shifts anchoredPosition
    // by 200.
    const engine::Vec2 shift = (Centre(*targetRt, w) - Centre(*rt, w)) / (scale > 0 ? scale : 1.0f);
    const engine::Vec2 start = rt->anchoredPosition;
    MoverOf(obj).Begin(engine::Vec3(start, 0), engine::Vec3(start + shift, 0), duration,
                       std::move(onComplete), true);
}

bool IsMoving(const engine::GameObject& obj) {
    auto* m = obj.GetComponent<TweenMover>();
    // A finished mover is still attached, so its presence alone does not mean movement.
    return m && m->enabled();
}

void Kill(engine::GameObject& obj) {
    if (auto* m = obj.GetComponent<TweenMover>()) {
        m->onComplete = nullptr;
        m->SetEnabled(false);
    }
}

}  // namespace tween
