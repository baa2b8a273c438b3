#pragma once
// A plain bus stop of the test road: when the player's bus drives into its volume it hands the bus
// its own arrival event and shows the door button, so the door can be opened there; leaving the
// volume takes both back. Whatever the scene binds to `onArrive` runs when the door opens.

#include "platform/engine.h"

namespace content {

class TestRoadStop : public engine::Component {
    BISKOTA_COMPONENT(TestRoadStop, engine::Component)
  public:
    engine::SceneEvent onArrive{"TestRoadStop.onArrive"};
    int doorOpenings = 0;  // times the door opened here

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A stop that goes takes its event back from the bus.
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);
};

}  // namespace content
