#pragma once
// The store's start page with its privacy notice: page 0 moves on to the scene of build number 2
// by itself two seconds after it opens; any other page waits for Agree.

#include "platform/engine.h"

class VivoStart : public engine::Component {
    BISKOTA_COMPONENT(VivoStart, engine::Component)
  public:
    static constexpr int kNextScene = 2;
    static constexpr float kWait = 2;
    int m_index = 0;  // scene data

    void Agree();
    void OpenPolicy();

    void Start() override;

    static void Expose(engine::Exposer& e);
};
