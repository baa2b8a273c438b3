#pragma once
// An AI bus rests while the player's bus (the object tagged "Player") is far from it: its driver,
// controller and wheel physics switched off and its body held kinematic where it stands, so that a
// line of buses across the city costs only the ones near the player. Tested once a second: beyond
// `awayDistance` the bus rests, within `awayDistance` − `margin` it wakes where it stood. Without a
// player's bus in the world it never rests.

#include <vector>

#include "platform/engine.h"
#include "platform/vehicle.h"

class AIBusRest : public engine::Component {
    BISKOTA_COMPONENT(AIBusRest, engine::Component)
  public:
    vehicle::CarController* carController = nullptr;
    std::vector<engine::Component*> drivers;  // the AI driver and its helpers, switched with it
    float awayDistance = 350;                 // m
    float margin = 50;                        // m
    float checkEvery = 1;                     // s
    bool resting = false;
    int wakes = 0;

    void Rest(bool rest);

    static void Expose(engine::Exposer& e);
    void FixedUpdate() override;

  private:
    engine::Ref<engine::GameObject> player_;
    float wait_ = 0;
};
