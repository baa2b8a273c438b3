/*
 * Carries a passenger through its ride, from waiting at a stop to its seat and later out to the
 * terminal's meeting point. The three flags and the current target form its state: the boarding
 * and alighting calls set them, `Update` advances along the waypoints, and `FixedUpdate` casts the
 * ray that makes boarding passengers queue. Boarding follows successors and ends in `SitOnBus`;
 * alighting follows predecessors and ends in the pool.
 */
#include "passengers/passenger_behaviour.h"

#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "passengers/npc_animation.h"
#include "passengers/passenger_waypoint.h"
#include "traffic/object_pool.h"

namespace {

using Bus = BusElementAssistant;

// Moves at most `maxStep` along the straight line and never past `to`: 1 m away with a step of
// 0.25, it covers a quarter of the way. The test for tiny lengths guards the division.
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    const engine::Vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len < 1e-6f) return to;
    return from + d * (maxStep / len);
}

}  // namespace

// --- Lifecycle ---------------------------------------------------------------------------------------

void PassengerBehaviour::Awake() {
    if (!col) col = go().GetComponentInChildren<engine::Collider>(true);
    if (!anim) anim = go().GetComponent<NPCAnimation>();
}

// Each enabling draws clothing and playback speed anew, so a reused figure can look and move
// differently from its last use.
void PassengerBehaviour::OnEnable() {
    engine::Random& rng = world().random();
    if (renderer && !mat.empty()) {
        const int k = rng.Range(0, static_cast<int>(mat.size()));
        if (renderer->materials.empty())
            renderer->materials.push_back(mat[static_cast<std::size_t>(k)]);
        else
            renderer->materials[0] = mat[static_cast<std::size_t>(k)];
    }
    SetBodyLayer(engine::kDefaultLayer);
    // Stays off until `GetOnBus` gets past the refusal draw, so this collider does not stop the
    // rays of passengers walking by.
    if (col) col->SetEnabled(false);
    const float playback = rng.Range(0.8f, 1.0f);
    if (anim && anim->anim) anim->anim->speed = playback;
}

void PassengerBehaviour::OnDisable() {
    if (listening_) {
        // Closing the trip result starts the next trip: an alighting passenger still on its way
        // leaves then, wherever it is.
        GameManager::OnTripStart -= engine::Handler<>::Bind<&PassengerBehaviour::RecyclePassenger>(this);
        listening_ = false;
    }
}

void PassengerBehaviour::PlaceAtStop(int clip, bool random) {
    // A recycled passenger comes back with the flags of its last ride; at a stop it only waits.
    isWalk = false;
    canWalk = false;
    isDrop = false;
    target_ = nullptr;
    isRandom = random;
    SetWalkFlag(false);
    if (anim) anim->Play(clip);
}

// --- Boarding and alighting --------------------------------------------------------------------------

void PassengerBehaviour::GetOnBus() {
    isDrop = false;
    isWalk = true;
    // Draws 0 to 29 refuse, so a random passenger stays behind in 30 of 100 cases.
    if (isRandom && world().random().Range(0, 100) < kRefuseBelow) {
        isWalk = false;
        SetWalkFlag(false);
        return;
    }
    if (col) col->SetEnabled(true);
    SetTarget(Bus::Stair(0));
    speed_ = walkSpeed;
    // `canWalk` is not set here: `FixedUpdate` sets it once the ray finds the way clear, and until
    // then `Update` keeps the passenger standing.
    SetWalkFlag(true);
}

void PassengerBehaviour::GetOffBus() {
    SetTarget(Bus::Stair(2));
    SetBodyLayer(engine::kDefaultLayer);
    isDrop = true;
    speed_ = stairSpeed;
    isWalk = true;
    // Set by hand because `FixedUpdate` skips alighting passengers and would not raise it.
    canWalk = true;
    SetWalkFlag(true);
    // A repeated call must not add the handler twice; `OnDisable` removes it and clears the flag.
    if (!listening_) {
        GameManager::OnTripStart += engine::Handler<>::Bind<&PassengerBehaviour::RecyclePassenger>(this);
        listening_ = true;
    }
}

void PassengerBehaviour::SitOnBus() {
    engine::GameObject* seat = Bus::Chair();
    if (!seat) {
        engine::log::Warn("passenger {}: no free seat", go().name);
        return;
    }
    go().SetPosition(seat->position());
    if (anim) anim->Play(kClipSeated);
    // Reads the position set above, so the move to the seat has to come first; the figure then
    // looks at a point straight ahead of the seat.
    go().LookAt(go().position() + seat->TransformDirection(engine::kForward));
    go().SetParent(seat, true);
    if (col) col->SetEnabled(false);
    SetBodyLayer(world().NameToLayer("Passenger"));
}

void PassengerBehaviour::RecyclePassenger() {
    ObjectPool::Recycle(gameObject());
}

// --- Walking -----------------------------------------------------------------------------------------

void PassengerBehaviour::Update() {
    if (!isWalk) return;
    // Queueing leaves `isWalk` set, so the walk resumes by itself when the way is clear.
    if (!canWalk) {
        SetWalkFlag(false);
        return;
    }
    if (!target_) return;  // a path that leads off the walking waypoints ends here
    const engine::Vec3 goal = target_->go().position();
    go().SetPosition(MoveTowards(go().position(), goal, world().deltaTime() * speed_));
    const engine::Vec3 here = go().position();
    targetRotation_ = {goal.x, here.y, goal.z};
    go().LookAt(targetRotation_);

    const BusElementAssistant* bus = Bus::_Instance;
    // A direct child of the bus is already on the stairs and may finish boarding even if the door
    // closes behind it.
    const bool inBus = bus && go().parent() == bus->gameObject();
    // Anyone still outside gives up when the door is shut or the seats have run out; it takes
    // another `GetOnBus` to resume boarding.
    if (!inBus && !isDrop && !(Bus::ChairAvailable() && Bus::DoorOpen())) {
        isWalk = false;
        SetWalkFlag(false);
        return;
    }
    if (glm::distance(here, goal) >= kArrived) {
        // `speed_` is a copy of `walkSpeed` or `stairSpeed`, so exact equality tells ground from
        // stairs as long as the two differ.
        if (speed_ == walkSpeed) SetWalkFlag(true);
        return;
    }
    if (isDrop) {
        if (!target_->previousTarget.empty()) {
            SetTarget(target_->Prev());
            return;
        }
        SetWalkFlag(true);
        speed_ = walkSpeed;
        // Reached where a path has no predecessor: first at the foot of the stairs, which sends
        // the passenger to the meeting point, then at the meeting point, which recycles it. The
        // meeting point must therefore have no predecessors itself. With no terminal set the
        // target becomes null and the passenger stands until the next trip start recycles it.
        PassengerWaypoint* meeting = GameManager::terminal;
        if (target_ == meeting) {
            isWalk = false;
            ObjectPool::Recycle(gameObject());
        } else {
            target_ = meeting;
        }
        return;
    }
    if (!target_->nextTargets.empty()) {
        if (anim) anim->Play(kClipClimb);
        SetTarget(target_->Next());
        speed_ = stairSpeed;
        // From the first stair on the passenger belongs to the bus, which is what the `inBus` test
        // looks for.
        if (bus) go().SetParent(bus->gameObject(), true);
        return;
    }
    // Cleared before sitting down, so `Update` leaves the seated figure alone.
    isWalk = false;
    SetWalkFlag(false);
    SitOnBus();
}

void PassengerBehaviour::FixedUpdate() {
    if (!isWalk || isDrop) return;
    const engine::Vec3 origin = rayPos ? rayPos->position() : go().position();
    bool blocked = false;
    engine::Physics::RaycastAll(world(), origin, go().forward(), hits_, tightRayLength, npcMask,
                                engine::QueryTriggerInteraction::Collide);
    // All hits are gathered because the nearest may be the passenger's own collider or a child of
    // it; those are skipped, and the first foreign one blocks the way.
    for (const engine::RaycastHit& hit : hits_)
        if (hit.collider != col && !(hit.gameObject && hit.gameObject->IsChildOf(gameObject())) &&
            hit.gameObject != gameObject()) {
            blocked = true;
            break;
        }
    canWalk = !blocked;
    SetWalkFlag(!blocked);
}

// --- Helpers -----------------------------------------------------------------------------------------

void PassengerBehaviour::SetTarget(engine::Component* waypoint) {
    // Only walking waypoints lead on; anything else ends the walk where it is.
    target_ = dynamic_cast<PassengerWaypoint*>(waypoint);
}

void PassengerBehaviour::SetBodyLayer(int layer) {
    // A negative layer is ignored, so figure and body keep the one they have.
    if (layer < 0) return;
    go().layer = layer;
    if (renderer) renderer->go().layer = layer;
}

void PassengerBehaviour::SetWalkFlag(bool walking) {
    if (anim) anim->SetWalk(walking);
}

void PassengerBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("GetOnBus", &PassengerBehaviour::GetOnBus);
    e.Op("GetOffBus", &PassengerBehaviour::GetOffBus);
    e.Op("SitOnBus", &PassengerBehaviour::SitOnBus);
    e.Field("isRandom", &PassengerBehaviour::isRandom);
    e.Field("isWalk", &PassengerBehaviour::isWalk);
    e.Field("canWalk", &PassengerBehaviour::canWalk);
    e.Field("isDrop", &PassengerBehaviour::isDrop);
    e.Field("walkSpeed", &PassengerBehaviour::walkSpeed);
    e.Field("stairSpeed", &PassengerBehaviour::stairSpeed);
    e.Field("tightRayLength", &PassengerBehaviour::tightRayLength);
}
