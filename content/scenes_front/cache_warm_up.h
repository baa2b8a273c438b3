#pragma once
// Paints the game's procedural textures ahead, one step a frame, while a title or loading card waits
// out its time: the scene that follows the card then finds them made. The textures are pure
// functions of their names, so painting them earlier changes nothing but when the work is done.

#include <functional>
#include <vector>

#include "platform/engine.h"

namespace content {

class CacheWarmUp : public engine::Component {
    BISKOTA_COMPONENT(CacheWarmUp, engine::Component)
  public:
    std::vector<std::function<void()>> steps;  // scene data: run in order, one each frame
    int done = 0;                              // steps run so far

    void Update() override;
    static void Expose(engine::Exposer& e);
};

// Every painted texture of the lobby and the cities, the lobby's first, grouped into steps of a few
// milliseconds each.
std::vector<std::function<void()>> TexturePaintingSteps();

}  // namespace content
