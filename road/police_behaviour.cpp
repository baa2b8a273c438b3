/*
 * Walks the figure straight to the driver, one step per frame. OnEnable resets the place, picks
 * the target and starts the walking clip; Update moves and turns the figure and ends the walk by
 * clearing canMove.
 */
#include "road/police_behaviour.h"

#include "core/bus_element_assistant.h"
#include "passengers/npc_animation.h"
#include "passengers/passenger_waypoint.h"

void PoliceBehaviour::Awake() {
    if (!anim) anim = go().GetComponent<NPCAnimation>();
    home = go().localPosition;
}

void PoliceBehaviour::OnEnable() {
    // Each showing of the scene starts the walk afresh from the officer's place beside the car.
    go().localPosition = home;
    canMove = true;
    PassengerWaypoint* driver = BusElementAssistant::Driver();
    target = driver ? driver->gameObject() : nullptr;
    Play(kWalkClip);
}

void PoliceBehaviour::Update() {
    if (!canMove) return;
    if (!target) {
        canMove = false;
        Play(kStandClip);
        return;
    }
    const engine::Vec3 here = go().position();
    const engine::Vec3 goal = target->position();
    const engine::Vec3 to = goal - here;
    const float dist = glm::length(to);
    // The last step lands on the goal instead of passing it: from 5 away at speed 2 the distance
    // goes 3, 1, 0. This also avoids dividing by a zero distance.
    go().SetPosition(dist <= speed ? goal : here + to * (speed / dist));
    // The goal at the officer's own height, so that the figure turns without tilting.
    targetRotation = {goal.x, go().position().y, goal.z};
    // Right above or below the goal there is no direction to face.
    if (glm::length(
            engine::Vec2(targetRotation.x - go().position().x, targetRotation.z - go().position().z)) > 1e-4f)
        go().LookAt(targetRotation);
    if (glm::length(goal - go().position()) < kArrived) {
        Play(kStandClip);
        canMove = false;
    }
}

void PoliceBehaviour::Play(int index) {
    clip_ = index;
    if (anim) anim->Play(index);
}

void PoliceBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("speed", &PoliceBehaviour::speed);
    e.Field("canMove", &PoliceBehaviour::canMove);
    e.Property<PoliceBehaviour, int>("clip", [](const PoliceBehaviour& p) { return p.clip(); });
}
