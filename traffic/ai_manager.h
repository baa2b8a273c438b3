#pragma once
// The traffic registry. This first cut holds the passenger templates and hands one out at random;
// traffic vehicles, their limit and the police officer come with the full registry.

#include <vector>

#include "platform/engine.h"

class AIManager : public engine::Component {
    BISKOTA_COMPONENT(AIManager, engine::Component)
  public:
    static inline engine::StaticRef<AIManager> Instance;

    // Passenger templates (each builds an object with a PassengerBehaviour); scene data.
    std::vector<const engine::Prefab*> passengers;

    // A passenger template drawn uniformly (its pool made ready), or null when there is no registry or
    // no template.
    static const engine::Prefab* Passenger();

    void Awake() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);
};
