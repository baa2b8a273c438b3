#include "passengers/passenger_behaviour.h"

#include "core/bus_element_assistant.h"
#include "passengers/passenger_waypoint.h"

void PassengerBehaviour::SitOnBus() {
    engine::GameObject* seat = BusElementAssistant::Chair();
    if (!seat) {
        engine::log::Warn("passenger {}: no free seat", go().name);
        return;
    }
    go().SetPosition(seat->position());
    go().LookAt(go().position() + seat->TransformDirection(engine::kForward));
    go().SetParent(seat, true);
    const int layer = world().NameToLayer("Passenger");
    if (layer >= 0) go().layer = layer;
}

void PassengerBehaviour::GetOffBus() {
    target_ = BusElementAssistant::Stair(2);
    go().layer = engine::kDefaultLayer;
    isDrop = true;
    speed_ = stairSpeed;
    isWalk = true;
    canWalk = true;
}

void PassengerBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SitOnBus", &PassengerBehaviour::SitOnBus);
    e.Op("GetOffBus", &PassengerBehaviour::GetOffBus);
    e.Field("isRandom", &PassengerBehaviour::isRandom);
    e.Field("isWalk", &PassengerBehaviour::isWalk);
    e.Field("isDrop", &PassengerBehaviour::isDrop);
}
