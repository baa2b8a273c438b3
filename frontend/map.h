#pragma once
// The marker of a city scene. When the city is enabled while the loading screen is still up, the
// loading scene is unloaded in the background.

#include <string>

#include "platform/engine.h"

class Map : public engine::Component {
    BISKOTA_COMPONENT(Map, engine::Component)
  public:
    std::string mapName;  // the scene's name, for tools and logs

    void OnEnable() override;
    static void Expose(engine::Exposer& e);
};
