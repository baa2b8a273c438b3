#pragma once
// Where the bus begins in a city. When the city's spawn point is enabled it places the bus: at the
// saved last position when there is one (or when this city is not the start map), else here, and
// then this city becomes the start location of the trip.

#include <string>

#include "platform/engine.h"

class SpawnPoint : public engine::Component {
    BISKOTA_COMPONENT(SpawnPoint, engine::Component)
  public:
    std::string location = "BDG";  // the city's scene name
    float size = 2;                // edge of the marker cube in authoring views

    void OnEnable() override;
    static void Expose(engine::Exposer& e);
};
