#pragma once
// The publisher's home page: its start button opens the scene named after the next level, the
// settings value "Level" plus one in decimal ("1" on a fresh install).

#include <string>

#include "platform/engine.h"

class homeSrc : public engine::Component {
    BISKOTA_COMPONENT(homeSrc, engine::Component)
  public:
    static std::string NextLevelScene();
    void 开始游戏();

    static void Expose(engine::Exposer& e);
};
