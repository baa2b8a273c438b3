/*
 * Walks the conductor out of the bus and back in, driven by the door events. A door event sets the
 * direction, the first waypoint and the walking clip; `Update` then moves him a step per frame,
 * along predecessors on the way down and successors on the way up, until the chain ends and a
 * standing clip replaces the walk. A door event in mid-walk turns him towards the other chain's
 * first waypoint from wherever he is.
 */
#include "passengers/kernek_behaviour.h"

#include "core/bus_element_assistant.h"
#include "passengers/npc_animation.h"
#include "passengers/passenger_waypoint.h"

void KernekBehaviour::OnEnable() {
    BusElementAssistant::OnBusDoorOpen += engine::Handler<>::Bind<&KernekBehaviour::SetKernekTurun>(this);
    BusElementAssistant::OnBusDoorClose += engine::Handler<>::Bind<&KernekBehaviour::SetKernekNaik>(this);
}

// Mirrors `OnEnable` handler for handler, so switching the conductor off and on does not leave him
// bound twice.
void KernekBehaviour::OnDisable() {
    BusElementAssistant::OnBusDoorOpen -= engine::Handler<>::Bind<&KernekBehaviour::SetKernekTurun>(this);
    BusElementAssistant::OnBusDoorClose -= engine::Handler<>::Bind<&KernekBehaviour::SetKernekNaik>(this);
}

void KernekBehaviour::SetKernekTurun() {
    canMove = true;
    isDown = true;
    targetWaypoint = stairWaypoint;
    PlayClip(kClipWalk);
}

void KernekBehaviour::SetKernekNaik() {
    canMove = true;
    isDown = false;
    targetWaypoint = doorWaypoint;
    PlayClip(kClipWalk);
}

void KernekBehaviour::StopMoving() {
    canMove = false;
}

void KernekBehaviour::PlayClip(int index) {
    if (anim) anim->Play(index);
}

void KernekBehaviour::Update() {
    if (!canMove || !targetWaypoint) return;
    const engine::Vec3 goal = targetWaypoint->go().position();
    const engine::Vec3 here = go().position();
    const engine::Vec3 d = goal - here;
    const float len = glm::length(d);
    const float step = world().deltaTime() * speed;
    // The last step lands on the goal instead of passing it: at 2 m/s a frame of 0.02 s covers
    // 0.04 m. Taking the goal for short distances also keeps a zero length out of the division.
    const engine::Vec3 next = len <= step ? goal : here + d * (step / len);
    go().SetPosition(next);
    // Aims at the goal's position but at his own height, so he stays upright on the steps.
    targetRotation_ = {goal.x, next.y, goal.z};
    go().LookAt(targetRotation_);
    if (glm::distance(next, goal) >= kArrived) return;
    if (isDown) {
        if (targetWaypoint->previousTarget.empty()) {
            PlayClip(kClipDown);
            canMove = false;
        } else {
            targetWaypoint = dynamic_cast<PassengerWaypoint*>(targetWaypoint->Prev());
        }
    } else {
        if (targetWaypoint->nextTargets.empty()) {
            PlayClip(kClipInside);
            canMove = false;
        } else {
            targetWaypoint = dynamic_cast<PassengerWaypoint*>(targetWaypoint->Next());
        }
    }
}

void KernekBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("StopMoving", &KernekBehaviour::StopMoving);
    e.Field("speed", &KernekBehaviour::speed);
    e.Field("canMove", &KernekBehaviour::canMove);
    e.Field("isDown", &KernekBehaviour::isDown);
}
