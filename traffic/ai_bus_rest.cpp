/*
 * FixedUpdate measures the distance to the player's bus once per checkEvery and passes the verdict
 * to Rest, which acts only when the state changes.
 */
#include "traffic/ai_bus_rest.h"

void AIBusRest::FixedUpdate() {
    wait_ -= world().fixedDeltaTime();
    if (wait_ > 0) return;
    wait_ = checkEvery;
    if (!player_) player_ = world().FindWithTag("Player");
    if (!player_ || !player_->activeInHierarchy()) {
        Rest(false);
        return;
    }
    const float d = glm::distance(player_->position(), go().position());
    // With the default distances, neither branch runs between 300 and 350 m: the bus keeps its
    // state and does not flicker at the edge.
    if (d > awayDistance)
        Rest(true);
    else if (d < awayDistance - margin)
        Rest(false);
}

void AIBusRest::Rest(bool rest) {
    if (rest == resting || !carController) return;
    resting = rest;
    if (!rest) ++wakes;
    engine::Rigidbody* body = carController->go().GetComponent<engine::Rigidbody>();
    // Waking frees the body first, then clears its velocities; resting makes it kinematic last,
    // after wheels and drivers are off.
    if (body && !rest) {
        body->SetKinematic(false);
        body->SetVelocity(engine::Vec3{0.0f});
        body->SetAngularVelocity(engine::Vec3{0.0f});
    }
    for (vehicle::WheelCollider* w :
         carController->go().GetComponentsInChildren<vehicle::WheelCollider>(true))
        w->SetEnabled(!rest);
    carController->SetEnabled(!rest);
    for (engine::Component* c : drivers) c->SetEnabled(!rest);
    if (body && rest) body->SetKinematic(true);
}

void AIBusRest::Expose(engine::Exposer& e) {
    e.Op("Rest", &AIBusRest::Rest);
    e.Field("awayDistance", &AIBusRest::awayDistance);
    e.Field("resting", &AIBusRest::resting, false);
    e.Field("wakes", &AIBusRest::wakes, false);
}
