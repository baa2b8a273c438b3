#pragma once
// One standing place of a bus stop: a passenger placed here waits with `defaultAnimation`.

#include "platform/engine.h"

class HumanSpawnPoint : public engine::Component {
    BISKOTA_COMPONENT(HumanSpawnPoint, engine::Component)
  public:
    int defaultAnimation = 0;  // clip index (see NPCAnimation)

    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        e.Field("defaultAnimation", &HumanSpawnPoint::defaultAnimation);
    }
};
