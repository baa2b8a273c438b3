// The camera rig that follows the vehicle: behind, cab, orbit, door and fixed views.

#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace vehicle {

using engine::Vec2;
using engine::Vec3;

// Places the camera object once per LateUpdate, by the current mode and relative to target.
// SwitchCamera and ChangeCamera select the mode and raise the matching event. The behind view
// follows with a smoothed heading and position, the cab and orbit views add angles from DragDelta,
// and the door and fixed views use anchor objects. The behind and orbit positions pass through
// AvoidObstacles before they are applied.
engine::StaticRef<VehicleCamera> VehicleCamera::Instance;
engine::StaticEvent<> VehicleCamera::OnCabinCamera{"VehicleCamera.OnCabinCamera"};
engine::StaticEvent<> VehicleCamera::OnTopCamera{"VehicleCamera.OnTopCamera"};
engine::StaticValue<int> VehicleCamera::touchIndex{0};
engine::StaticValue<std::function<bool()>> VehicleCamera::freeAreaTouched{};

namespace {
// Heading in degrees about the vertical axis: 0 along +z and 90 along +x. FromYaw is the reverse,
// giving a level unit vector.
float YawOf(const Vec3& forward) {
    return std::atan2(forward.x, forward.z) * 57.2957795f;
}
float WrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}
Vec3 FromYaw(float yawDeg) {
    float r = glm::radians(yawDeg);
    return {std::sin(r), 0.0f, std::cos(r)};
}
// Exponential smoothing factor for a rate (1/s) over dt.
float Smooth(float rate, float dt) {
    // For a rate and dt of zero or more the factor does not exceed 1, so a long frame cannot
    // overshoot the goal. A rate of 5 over 0.1 s gives about 0.39.
    return 1.0f - std::exp(-rate * dt);
}
}  // namespace

void VehicleCamera::Expose(engine::Exposer& e) {
    e.Op("SwitchCamera", &VehicleCamera::SwitchCamera);
    e.Op("ChangeCamera", &VehicleCamera::ChangeCamera);
    e.Op("ResetCamera", &VehicleCamera::ResetCamera);
    e.Property<VehicleCamera, int>("cameraMode", [](const VehicleCamera& c) { return c.cameraMode(); });
    e.Field("distance", &VehicleCamera::distance);
    e.Field("height", &VehicleCamera::height);
}

void VehicleCamera::Awake() {
    Instance = this;
}

void VehicleCamera::OnDestroy() {
    // Another camera may have taken Instance since, and its entry must survive this one's end.
    if (Instance.get() == this) Instance = nullptr;
}

// A slot out of range goes to the nearest valid view. Every view except Cab raises OnTopCamera,
// including the door and fixed ones.
void VehicleCamera::SwitchCamera(int slot) {
    slot = std::clamp(slot, 0, ViewCount() - 1);
    mode_ = slot;
    dragging_ = false;
    if (slot == Cab) {
        cabYaw_ = cabPitch_ = 0;
        OnCabinCamera.Raise();
    } else {
        OnTopCamera.Raise();
    }
    // mode_ is already set by now, which ResetCamera needs in order to place the camera straight
    // away.
    if (slot == Behind) ResetCamera();
}

void VehicleCamera::ChangeCamera() {
    int next = (mode_ + 1) % ViewCount();
    // Cycling passes over the door view, which can still be chosen through SwitchCamera.
    if (next == Door) next = (next + 1) % ViewCount();
    SwitchCamera(next);
}

void VehicleCamera::ResetCamera() {
    // Without a target, or in another mode, the cleared flag makes the next UpdateBehind snap into
    // place instead of gliding there.
    placed_ = false;
    if (target && mode_ == Behind) UpdateBehind(0, true);
}

bool VehicleCamera::DragDelta(Vec2& delta) {
    engine::Input& in = world().input();
    if (!in.touches.empty()) {
        // touchIndex counts from one and is clamped: 0 and 1 both pick the first touch, and 3 with
        // two touches picks the second.
        int i = std::clamp(touchIndex.get() - 1, 0, in.touchCount() - 1);
        const engine::Touch& t = in.touches[static_cast<std::size_t>(i)];
        if (t.phase != engine::Touch::Phase::Moved) return false;
        delta = t.deltaPosition;
        return true;
    }
    if (!in.GetMouseButton(0)) {
        dragging_ = false;
        return false;
    }
    // The first frame of a press only records the pointer; a delta from the position of an earlier
    // drag would make the view jump.
    if (!dragging_) {
        dragging_ = true;
        lastPointer_ = in.mousePosition;
        return false;
    }
    delta = in.mousePosition - lastPointer_;
    lastPointer_ = in.mousePosition;
    return true;
}

Vec3 VehicleCamera::AvoidObstacles(const Vec3& pivot, const Vec3& desired) const {
    Vec3 d = desired - pivot;
    float len = glm::length(d);
    // Such a short distance gives no usable direction to cast along or to divide by.
    if (len < 1e-3f) return desired;
    engine::RaycastHit hit;
    // A sphere from the vehicle back to the camera: buildings in between pull the camera in.
    if (engine::Physics::SphereCast(world(), pivot, collisionRadius, d, hit, len, collisionMask,
                                    engine::QueryTriggerInteraction::Ignore,
                                    target ? &target->go() : nullptr))
        return pivot + d / len * std::max(hit.distance - 0.05f, 0.0f);
    return desired;
}

void VehicleCamera::UpdateBehind(float dt, bool snap) {
    engine::GameObject& car = target->go();
    Vec3 pivot = car.position() + car.up() * pivotHeight;
    float yaw = YawOf(car.forward());
    if (snap || !placed_) {
        heading_ = yaw;
    } else {
        // Wrapping the difference turns the short way round: from 170 towards -170 it is 20, not
        // -340, so a factor of 0.5 leads to 180.
        heading_ = WrapDegrees(heading_ + WrapDegrees(yaw - heading_) * Smooth(rotationRate, dt));
    }
    // The pivot already sits pivotHeight above the vehicle, so only the rest is added; on level
    // ground the camera ends up at height.
    Vec3 desired = pivot - FromYaw(heading_) * distance + Vec3(0, height - pivotHeight, 0);
    if (snap || !placed_) {
        smoothed_ = desired;
        placed_ = true;
    } else {
        smoothed_ += (desired - smoothed_) * Smooth(followRate, dt);
    }
    // The shortened position is not written back to smoothed_, so an obstacle does not disturb the
    // follow motion.
    Vec3 pos = AvoidObstacles(pivot, smoothed_);
    go().SetPosition(pos);
    go().LookAt(pivot);
}

// A missing anchor leaves the camera where it was.
void VehicleCamera::PlaceAt(engine::GameObject* anchor) {
    if (!anchor) return;
    go().SetPositionAndRotation(anchor->position(), anchor->rotation());
}

void VehicleCamera::UpdateCab() {
    engine::GameObject* anchor = cabAnchor ? cabAnchor : &target->go();
    // The cab look turns only while the free screen area is touched.
    auto& touched = freeAreaTouched.get();
    Vec2 delta;
    if (touched && touched() && DragDelta(delta)) {
        cabYaw_ = std::clamp(cabYaw_ + delta.x * lookSensitivity, -120.0f, 120.0f);
        cabPitch_ = std::clamp(cabPitch_ - delta.y * lookSensitivity, -40.0f, 40.0f);
    } else if (!touched || !touched()) {
        // Ends the mouse drag when the free area is let go, so the next one starts from a fresh
        // pointer position.
        dragging_ = false;
    }
    // The look angles are applied in the anchor's own frame, so the view tilts along with the cab.
    go().SetPositionAndRotation(anchor->position(),
                                anchor->rotation() * engine::Euler(cabPitch_, cabYaw_, 0));
}

void VehicleCamera::UpdateOrbit(float dt) {
    engine::GameObject& car = target->go();
    Vec3 pivot = car.position() + car.up() * pivotHeight;
    Vec2 delta;
    if (DragDelta(delta)) {
        orbitYaw_ = WrapDegrees(orbitYaw_ + delta.x * lookSensitivity);
        orbitPitch_ = std::clamp(orbitPitch_ - delta.y * lookSensitivity, 5.0f, 80.0f);
    }
    // The 180 degrees put an orbitYaw_ of zero behind the vehicle, and the orbit turns with it.
    float yaw = YawOf(car.forward()) + 180 + orbitYaw_;
    float pitch = glm::radians(orbitPitch_);
    // dir has unit length: at a pitch of 30 and a distance of 10 the camera is 8.66 out and 5 up.
    Vec3 dir = FromYaw(yaw) * std::cos(pitch) + Vec3(0, std::sin(pitch), 0);
    Vec3 pos = AvoidObstacles(pivot, pivot + dir * orbitDistance);
    go().SetPosition(pos);
    go().LookAt(pivot);
    (void)dt;
}

void VehicleCamera::LateUpdate() {
    if (!target) return;
    float dt = world().deltaTime();
    switch (mode_) {
        case Behind:
            UpdateBehind(dt, false);
            break;
        case Cab:
            UpdateCab();
            break;
        case Orbit:
            UpdateOrbit(dt);
            break;
        case Door:
            PlaceAt(doorAnchor);
            break;
        default: {
            // A mode below FirstFixed would wrap to a huge index and fail the range test. An empty
            // slot leaves the camera unmoved.
            std::size_t i = static_cast<std::size_t>(mode_ - FirstFixed);
            if (i < fixedViews.size() && fixedViews[i]) {
                go().SetPosition(fixedViews[i]->position());
                go().LookAt(target->go().position() + target->go().up() * pivotHeight);
            }
            break;
        }
    }
}

}  // namespace vehicle
