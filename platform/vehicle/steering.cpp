// Steering settings and the on-screen steering wheel.

#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace vehicle {

// Turns touch or mouse drags around the centre of the on-screen wheel into a steering angle, and
// stores which steering method is chosen. Each Update feeds one pointer at a time into
// PointerDown, PointerDrag and PointerUp, then lets a released wheel run back to zero, and finally
// turns the image. A touch is tied to the wheel by fingerId_, while a mouse hold leaves that at
// -1.
engine::StaticValue<bool> SteeringSettings::useSteeringWheel{false};
engine::StaticValue<bool> SteeringSettings::useTilt{false};
engine::StaticRef<SteeringWheel> SteeringWheel::Instance;

// At most one flag is set afterwards. A method other than 1 or 2 clears both, which Method()
// reports as 0.
void SteeringSettings::SelectMethod(int method) {
    useSteeringWheel = method == 1;
    useTilt = method == 2;
}

int SteeringSettings::Method() {
    if (useSteeringWheel) return 1;
    if (useTilt) return 2;
    return 0;
}

void SteeringWheel::Expose(engine::Exposer& e) {
    e.Op("OnLayoutChanged", &SteeringWheel::OnLayoutChanged);
    e.Field("maximumAngle", &SteeringWheel::maximumAngle);
}

void SteeringWheel::Awake() {
    Instance = this;
}

engine::Vec2 SteeringWheel::Centre() const {
    if (auto* rt = go().GetComponent<engine::RectTransform>()) {
        engine::Rect r = rt->ScreenRect(world().screenWidth, world().screenHeight);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    return {0, 0};
}

namespace {
float PointerAngle(engine::Vec2 centre, engine::Vec2 p) {
    return std::atan2(p.y - centre.y, p.x - centre.x) * 57.2957795f;
}
}  // namespace

void SteeringWheel::PointerDown(engine::Vec2 p) {
    held_ = true;
    lastPointerAngle_ = PointerAngle(Centre(), p);
}

void SteeringWheel::PointerDrag(engine::Vec2 p) {
    if (!held_) return;
    float a = PointerAngle(Centre(), p);
    // The raw difference jumps when the pointer crosses the 180 degree seam: from 179 to -179 it
    // is -358, which the loops bring back to 2, so angle_ falls by 2.
    float delta = a - lastPointerAngle_;
    while (delta > 180) delta -= 360;
    while (delta < -180) delta += 360;
    // Stored even when angle_ is stopped at its limit, so dragging back turns the wheel at once.
    lastPointerAngle_ = a;
    // Screen angles grow anticlockwise; turning the wheel clockwise steers right.
    angle_ = std::clamp(angle_ - delta, -maximumAngle, maximumAngle);
}

void SteeringWheel::PointerUp() {
    held_ = false;
    fingerId_ = -1;
}

// Zeroes the angle immediately, where PointerUp alone leaves it to the gradual return in Update.
void SteeringWheel::OnLayoutChanged(bool) {
    PointerUp();
    angle_ = 0;
}

void SteeringWheel::Update() {
    engine::Input& in = world().input();
    auto* rt = go().GetComponent<engine::RectTransform>();
    engine::Rect r = rt ? rt->ScreenRect(world().screenWidth, world().screenHeight) : engine::Rect{};
    bool seen = false;
    for (const engine::Touch& t : in.touches) {
        if (held_ && t.fingerId == fingerId_) {
            seen = true;
            if (t.phase == engine::Touch::Phase::Ended || t.phase == engine::Touch::Phase::Canceled)
                PointerUp();
            else
                PointerDrag(t.position);
        } else if (!held_ && t.phase == engine::Touch::Phase::Began && r.Contains(t.position)) {
            fingerId_ = t.fingerId;
            seen = true;
            PointerDown(t.position);
        }
    }
    // A finger that disappears from the list without an Ended or Canceled phase must still let go
    // of the wheel.
    if (held_ && fingerId_ >= 0 && !seen) PointerUp();
    if (fingerId_ < 0 && in.touches.empty()) {
        bool down = in.GetMouseButton(0);
        if (down && !held_ && r.Contains(in.mousePosition))
            PointerDown(in.mousePosition);
        else if (down && held_)
            PointerDrag(in.mousePosition);
        else if (!down && held_)
            PointerUp();
    }
    if (!held_) {
        float step = releaseSpeed * world().unscaledDeltaTime();
        // Snapping to zero within one step prevents swinging past the centre: with a step of 5,
        // -30 becomes -25 and 3 becomes 0.
        angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    }
    // The wheel image turns with the angle (clockwise on screen).
    go().localRotation = engine::Euler(0, 0, -angle_);
}

void SteeringWheel::OnDisable() {
    PointerUp();
    angle_ = 0;
}

}  // namespace vehicle
