#pragma once
// The marker of a city scene. When the city is enabled while the loading screen is still up, the
// loading scene is unloaded in the background.

#include <string>

#include "platform/engine.h"

class Map : public engine::Component {
    BISKOTA_COMPONENT(Map, engine::Component)
  public:
    std::string mapName;  // the scene's name, for tools and logs

    // Counts every city enabled or disabled: what follows the loaded cities compares it instead of
    // searching the scene for them.
    static inline engine::StaticValue<int> changes{0};

    void OnEnable() override;
    void OnDisable() override;
    static void Expose(engine::Exposer& e);
};
