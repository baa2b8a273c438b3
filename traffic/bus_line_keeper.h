#pragma once
// Keeps a bus line's AI buses out of the world while the player's bus (the object tagged "Player")
// is far from them: a bus more than `awayDistance` away is switched off where it stands (no body in
// the physics, no driver), one within `awayDistance` − `margin` is switched on again there, at rest.
// So a line across the city costs only the buses near the player, and the physics of a drive is the
// same as without them until the player meets one. Tested once a second. A world without a player's
// bus (a city on its own) has every bus on once `noPlayerAfter` seconds have passed.

#include <vector>

#include "platform/engine.h"

class BusLineKeeper : public engine::Component {
    BISKOTA_COMPONENT(BusLineKeeper, engine::Component)
  public:
    std::vector<engine::GameObject*> buses;  // the line's buses (built switched off)
    float awayDistance = 350;                // m
    float margin = 50;                       // m
    float checkEvery = 1;                    // s
    float noPlayerAfter = 2;                 // s
    int wakes = 0;                           // buses switched on so far

    static void Expose(engine::Exposer& e);
    void FixedUpdate() override;

  private:
    void Switch(engine::GameObject& bus, bool on);
    engine::Ref<engine::GameObject> player_;
    float wait_ = 0;
    float searched_ = 0;
};
