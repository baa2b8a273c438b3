/*
 * Decides which vehicles may cross a junction together. `Seal` turns the curves from `AddCurve`
 * into two conflict tables indexed by the number of curves, so it must run after the last curve is
 * added and before the first request. `Request` checks claims, earlier waits, the player's bus and
 * the exit lane in that order, and on success `Occupy` replaces the wait with a claim. There is no
 * update per frame: stale claims and waits are dropped when `Request` or `Occupy` runs.
 */
#include "traffic/junction_box.h"

#include <algorithm>
#include <cmath>

#include "traffic/traffic_layers.h"
#include "traffic/waypoint.h"

namespace {

constexpr float kWaitForgotten = 0.3f;  // s: a request not repeated for this long is withdrawn
constexpr float kRoomSweep = 0.7f;      // m: radius of the ball swept along an exit lane
constexpr float kRoomMargin = 3.0f;     // m of exit lane beyond the vehicle's own length
constexpr float kStanding = 2.0f;       // m/s: a vehicle slower than this takes up the room it stands in
constexpr float kBusHalfLength = 6.0f;  // m
constexpr float kBusLookAhead = 3.0f;   // s: a moving bus this far from the box is about to come in
constexpr float kSameWay = 0.7f;
constexpr float kJammed = 5.0f;  // s a holder stands before it holds nobody up

float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(glm::vec2{a.x - b.x, a.z - b.z});
}

// Shortest distance in plan between segments ab and cd. Unless they cross, the nearest pair of
// points includes an end point, so four point-to-segment distances suffice.
float SegmentDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    auto pointSeg = [](glm::vec2 p, glm::vec2 s0, glm::vec2 s1) {
        const glm::vec2 s = s1 - s0;
        const float l = glm::dot(s, s);
        const float t = l > 1e-9f ? std::clamp(glm::dot(p - s0, s) / l, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (s0 + s * t));
    };
    auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    // Each segment's ends must lie strictly on opposite sides of the other. Segments that merely
    // touch can fail this, but then an end point distance is 0 anyway.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0;
    return std::min({pointSeg(a, c, d), pointSeg(b, c, d), pointSeg(c, a, b), pointSeg(d, a, b)});
}

// A line of fewer than two points has no segment and yields 1e30, so it can conflict only through
// a shared exit.
float LineDistance(const std::vector<engine::Vec3>& p, const std::vector<engine::Vec3>& q) {
    float best = 1e30f;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (std::size_t j = 0; j + 1 < q.size(); ++j)
            best = std::min(best, SegmentDistance({p[i].x, p[i].z}, {p[i + 1].x, p[i + 1].z},
                                                  {q[j].x, q[j].z}, {q[j + 1].x, q[j + 1].z}));
    return best;
}

}  // namespace

void JunctionBox::Awake() {
    claims_.reserve(16);
    waits_.reserve(16);
}

void JunctionBox::AddCurve(Curve curve) {
    curves_.push_back(std::move(curve));
}

void JunctionBox::Seal() {
    const std::size_t n = curves_.size();
    conflict_.assign(n * n, 0);
    wideConflict_.assign(n * n, 0);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            if (a == b || curves_[a].entry == curves_[b].entry) continue;  // one after the other
            // Curves with a shared exit meet there, so both tables mark them. Other curves 3.0 m
            // apart conflict only in the wide table: 3.0 is not below 2.8 but is below 3.6.
            const bool merge = curves_[a].exit == curves_[b].exit;
            const float d = merge ? 0.0f : LineDistance(curves_[a].line, curves_[b].line);
            conflict_[a * n + b] = d < kClearance;
            wideConflict_[a * n + b] = d < kWideClearance;
        }
}

int JunctionBox::CurveStartingAt(const Waypoint* first) const {
    for (std::size_t i = 0; i < curves_.size(); ++i)
        if (curves_[i].first == first) return static_cast<int>(i);
    return -1;
}

int JunctionBox::CurveStartingNear(const engine::Vec3& at) const {
    for (std::size_t i = 0; i < curves_.size(); ++i)
        if (curves_[i].first && Flat(curves_[i].first->go().position(), at) < 0.5f)
            return static_cast<int>(i);
    return -1;
}

// An index out of range, such as the -1 of a failed lookup, conflicts with nothing.
bool JunctionBox::Conflict(int a, int b, bool wide) const {
    const std::size_t n = curves_.size();
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n) return false;
    const auto i = static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b);
    return (wide ? wideConflict_ : conflict_)[i] != 0;
}

JunctionBox* JunctionBox::Of(const Waypoint* first) {
    if (!first || !first->go().parent()) return nullptr;
    return first->go().parent()->GetComponent<JunctionBox>();
}

bool JunctionBox::Holds(const engine::GameObject& who) const {
    for (const Claim& c : claims_)
        if (c.who.get() == &who) return true;
    return false;
}

void JunctionBox::Release(const engine::GameObject& who) {
    claims_.erase(
        std::remove_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.who.get() == &who; }),
        claims_.end());
    waits_.erase(
        std::remove_if(waits_.begin(), waits_.end(), [&](const Wait& w) { return w.who.get() == &who; }),
        waits_.end());
}

void JunctionBox::Forget() {
    const float now = world().time();
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [](const Claim& c) { return !c.who || !c.who->activeInHierarchy(); }),
                  claims_.end());
    // Holders are dereferenced here, so the dead ones had to go first. One without a rigidbody
    // counts as moving and is not taken for jammed.
    for (Claim& c : claims_) {
        const auto* body = c.who->GetComponent<engine::Rigidbody>();
        if (!body || glm::length(body->velocity()) > 0.5f) c.movedAt = now;
    }
    waits_.erase(std::remove_if(waits_.begin(), waits_.end(),
                                [&](const Wait& w) {
                                    return !w.who || !w.who->activeInHierarchy() ||
                                           now - w.seen > kWaitForgotten;
                                }),
                 waits_.end());
}

void JunctionBox::Occupy(engine::GameObject& who, int curve, bool wide) {
    Forget();
    waits_.erase(
        std::remove_if(waits_.begin(), waits_.end(), [&](const Wait& w) { return w.who.get() == &who; }),
        waits_.end());
    // A vehicle has at most one claim here: a second call changes its curve but keeps `wide` and
    // `movedAt`.
    for (Claim& c : claims_)
        if (c.who.get() == &who) {
            c.curve = curve;
            return;
        }
    claims_.push_back({&who, curve, wide, world().time()});
}

bool JunctionBox::Request(engine::GameObject& who, int curve, float length, bool wide) {
    Forget();
    if (Holds(who)) return true;
    const float now = world().time();
    Wait* mine = nullptr;
    for (Wait& w : waits_)
        if (w.who.get() == &who) mine = &w;
    if (!mine) {
        // `since` is set once and keeps the vehicle's place while it repeats its request, even for
        // another curve; `seen` is what `Forget` checks.
        waits_.push_back({&who, curve, wide, now, now});
        mine = &waits_.back();
    }
    mine->curve = curve;
    mine->wide = wide;
    mine->seen = now;
    // Worked out afresh on each call. Only a refusal because of other claims or waits sets it
    // again, so a vehicle refused for the bus or a full exit does not hold up later ones.
    mine->yielding = false;
    const float since = mine->since;
    // For a wide vehicle, a holder last seen moving at 10.0 s stops counting after 15.0 s;
    // ordinary vehicles go on waiting for it. The wide table applies if either of the two is wide.
    for (const Claim& c : claims_)
        if (!(wide && now - c.movedAt > kJammed) && Conflict(c.curve, curve, c.wide || wide))
            return mine->yielding = true, false;
    // First come, first served: a vehicle that has waited longer for a crossing curve goes first. One
    // that waits only for room beyond the box holds nobody up.
    for (const Wait& w : waits_)
        if (w.who.get() != &who && w.yielding && w.since < since && Conflict(w.curve, curve, w.wide || wide))
            return mine->yielding = true, false;
    if (!wide && PlayerInTheWay(who, curve)) return false;
    if (!ExitHasRoom(who, curve, length)) return false;
    // `Occupy` erases the wait, so `mine` must not be used after this.
    Occupy(who, curve, wide);
    return true;
}

bool JunctionBox::ExitHasRoom(const engine::GameObject& who, int curve, float length) const {
    const Waypoint* exit = curves_[static_cast<std::size_t>(curve)].exit;
    if (!exit) return true;
    const engine::Vec3 dir = exit->go().forward();
    // The ball starts 0.7 m before the exit and 1 m up. For a vehicle 4.5 m long it travels 7.5 m,
    // so its centre ends 6.8 m beyond the exit point.
    const engine::Vec3 from = exit->go().position() + engine::kUp * 1.0f - dir * kRoomSweep;
    engine::RaycastHit hit;
    const std::uint32_t mask = 1u << ::traffic::kTrafficLayer | 1u << ::traffic::kPlayerLayer;
    if (!engine::Physics::SphereCast(const_cast<engine::World&>(world()), from, kRoomSweep, dir, hit,
                                     length + kRoomMargin, mask, engine::QueryTriggerInteraction::Ignore,
                                     &who))
        return true;
    // What the ball meets first decides: if it moves faster than 2 m/s it is expected to clear the
    // space, while anything slower or without a rigidbody blocks it.
    return hit.rigidbody && glm::length(hit.rigidbody->velocity()) > kStanding;
}

bool JunctionBox::PlayerInTheWay(const engine::GameObject& who, int /*curve*/) const {
    const float now = world().time();
    // The search by tag runs at most once a second, and only while no bus is known.
    if (!player_ && now >= nextPlayerLook_) {
        nextPlayerLook_ = now + 1.0f;
        if (engine::GameObject* p = world().FindWithTag("Player")) player_ = p->root();
    }
    engine::GameObject* bus = player_.get();
    if (!bus || !bus->activeInHierarchy()) return false;
    // A bus that asks for its own curves gives way by them.
    for (const Claim& c : claims_)
        if (c.who.get() == bus) return false;
    for (const Wait& w : waits_)
        if (w.who.get() == bus) return false;
    const engine::Vec3 f = bus->forward(), p = bus->position();
    // Going the same way, it is ahead of the vehicle or behind it in the queue: the rays keep the gap.
    if (glm::dot(f, who.forward()) > kSameWay) return false;
    // Nose, middle and tail are tested, because a 12 m bus can have its middle outside the box and
    // an end inside.
    const engine::Vec3 front = p + f * kBusHalfLength, rear = p - f * kBusHalfLength;
    if (Flat(front, centre) < radius || Flat(p, centre) < radius || Flat(rear, centre) < radius) return true;
    const auto* body = bus->GetComponent<engine::Rigidbody>();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    const engine::Vec3 toBox = centre - front;
    // At 10 m/s and with a radius of 12 m, a bus heading for the box counts once its nose is
    // within 42 m of the centre.
    return speed > kStanding && glm::dot(f, toBox) > 0 &&
           Flat(front, centre) < radius + speed * kBusLookAhead;
}
