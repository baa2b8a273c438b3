/*
 * Switches a line's buses on and off by their distance from the player, on a timer run by the
 * physics step. FixedUpdate finds the player and chooses, and Switch applies the change.
 */
#include "traffic/bus_line_keeper.h"

#include "platform/vehicle.h"

void BusLineKeeper::FixedUpdate() {
    const float dt = world().fixedDeltaTime();
    wait_ -= dt;
    if (wait_ > 0) return;
    wait_ = checkEvery;
    if (!player_ || !player_->activeInHierarchy()) {
        player_ = world().FindWithTag("Player");
        if (player_ && !player_->activeInHierarchy()) player_ = nullptr;
    }
    if (!player_) {
        searched_ += checkEvery;
        // With checkEvery 1 and noPlayerAfter 2, the second test without a player switches the
        // buses on.
        if (searched_ < noPlayerAfter) return;
        for (engine::GameObject* bus : buses) Switch(*bus, true);
        return;
    }
    const engine::Vec3 p = player_->position();
    for (engine::GameObject* bus : buses) {
        const float d = glm::distance(p, bus->position());
        // Between 300 and 350 m at the defaults a bus keeps its state, so it does not flicker at
        // the edge.
        if (d > awayDistance)
            Switch(*bus, false);
        else if (d < awayDistance - margin)
            Switch(*bus, true);
    }
}

void BusLineKeeper::Switch(engine::GameObject& bus, bool on) {
    // Leaving early keeps a bus that is already running from being stopped, and wakes from
    // counting it again.
    if (bus.activeSelf() == on) return;
    bus.SetActive(on);
    if (!on) return;
    ++wakes;
    // Back where it stood, at rest.
    if (auto* body = bus.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vec3{0.0f});
        body->SetAngularVelocity(engine::Vec3{0.0f});
    }
}

void BusLineKeeper::Expose(engine::Exposer& e) {
    e.Field("awayDistance", &BusLineKeeper::awayDistance);
    e.Field("wakes", &BusLineKeeper::wakes, false);
}
