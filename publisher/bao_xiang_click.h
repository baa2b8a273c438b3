#pragma once
// A timed popup: its slider runs down while it is shown, and five seconds after it appeared it
// closes itself (raising ue, running act) and goes. Its button does nothing.

#include <functional>

#include "platform/engine.h"

class BaoXiangClick : public engine::Component {
    BISKOTA_COMPONENT(BaoXiangClick, engine::Component)
  public:
    static constexpr float kCloseAfter = 5;

    engine::Slider* m_slider = nullptr;
    float valueReduceRate = 0.5f;  // per second
    engine::SceneEvent ue{"BaoXiangClick.ue"};
    std::function<void()> act;
    engine::Animator* anim = nullptr;  // found among the children
    float noClickTime = 0;
    bool autoClose = false;  // set on the first frame

    void BtnClick() {}
    void CloseThis();

    void Start() override;
    void Update() override;

    static void Expose(engine::Exposer& e);

  private:
    bool closed_ = false;
};
