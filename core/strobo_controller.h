#pragma once
// Selects the pattern and colour of the bus's strobe rig.

#include <memory>
#include <vector>

#include "platform/engine.h"

class StroboController : public engine::Component {
    BISKOTA_COMPONENT(StroboController, engine::Component)
  public:
    std::vector<engine::Animator*> stroboAnim;  // int parameter "intVariation" picks the pattern
    std::shared_ptr<engine::Material> strobeListMat;
    std::vector<engine::Color> strobeListColor;  // one bar colour per variation

    // Gives every strobe animator the variation and the bar its colour; a negative id (no strobe
    // chosen) changes nothing.
    void SetVariation(int id);

    static void Expose(engine::Exposer& e);
};
