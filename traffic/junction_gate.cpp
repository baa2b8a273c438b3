#include "traffic/junction_gate.h"

#include <cmath>

#include "traffic/junction_box.h"
#include "traffic/waypoint.h"

namespace {

constexpr float kGateMargin = 4.0f;     // m short of the box where a standing vehicle asks
constexpr float kGateBraking = 3.5f;    // m/s²: the braking the distance to ask from allows for
constexpr float kInsideAlready = 1.5f;  // m past the entry: too late to stop, the curve is taken
constexpr float kNeverEntered = 15.0f;  // s: a curve held this long without entering is given back

float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(glm::vec2{a.x - b.x, a.z - b.z});
}

}  // namespace

Waypoint* JunctionGate::NextAfter(Waypoint* target) {
    if (target != planFor_) {
        planFor_ = target;
        planned_ = target ? target->Next() : nullptr;
    }
    return planned_;
}

void JunctionGate::Update(engine::GameObject& self, float halfLength) {
    const float now = self.world().time();
    for (Held& h : held_) {
        JunctionBox* box = h.box.get();
        if (!box) {
            h = Held{};
            continue;
        }
        if (!box->Holds(self)) {
            h = Held{};
            continue;
        }
        const float d = Flat(self.position(), box->centre);
        if (d < box->radius) h.entered = true;
        if ((h.entered && d > box->radius + halfLength) || (!h.entered && now - h.since > kNeverEntered)) {
            box->Release(self);
            h = Held{};
        }
    }
}

bool JunctionGate::MustWait(engine::GameObject& self, Waypoint* target, const engine::Vec3& front,
                            float length, float speed, bool free) {
    Update(self, length * 0.5f);
    if (!target) return false;
    // The curve ahead: the one the target begins, or the one the vehicle takes at the end of its lane.
    Waypoint* first = target;
    JunctionBox* box = JunctionBox::Of(first);
    int curve = box ? box->CurveStartingAt(first) : -1;
    if (curve < 0) {
        first = NextAfter(target);
        box = JunctionBox::Of(first);
        curve = box ? box->CurveStartingAt(first) : -1;
    }
    if (curve < 0) return false;
    for (const Held& h : held_)
        if (h.box.get() == box && h.curve == curve) return false;
    const JunctionBox::Curve& c = box->curves()[static_cast<std::size_t>(curve)];
    const engine::Vec3 entry = c.entry ? c.entry->go().position() : c.line.front();
    const float gap = glm::dot(entry - front, self.forward());
    if (gap > kGateMargin + speed * speed / (2 * kGateBraking)) return false;
    bool granted = false;
    if (gap < -kInsideAlready) {
        box->Occupy(self, curve, false);
        granted = true;
    } else if (free) {
        granted = box->Request(self, curve, length, false);
    }
    if (!granted) return free;
    for (Held& h : held_)
        if (!h.box) {
            h = Held{box, curve, false, self.world().time()};
            return false;
        }
    // Two boxes held already (junctions close together): the older one is given back.
    if (JunctionBox* old = held_[0].box.get()) old->Release(self);
    held_[0] = held_[1];
    held_[1] = Held{box, curve, false, self.world().time()};
    return false;
}

void JunctionGate::LeaveAll(engine::GameObject& self) {
    for (Held& h : held_) {
        if (JunctionBox* box = h.box.get()) box->Release(self);
        h = Held{};
    }
}
