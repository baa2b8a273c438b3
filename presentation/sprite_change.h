#pragma once
// Shows one picture of its list, handed out in turn by a counter shared by every such component.

#include <string>
#include <vector>

#include "platform/engine.h"

class SpriteChange : public engine::Component {
    BISKOTA_COMPONENT(SpriteChange, engine::Component)
  public:
    std::vector<std::string> sps;
    // Shared by all components: the next position to hand out.
    static inline engine::StaticValue<int> cuSP{0};

    void Start() override;
};
