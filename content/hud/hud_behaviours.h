#pragma once
// Behaviours of the HUD prefab itself: fitting the canvas to the window, sliding the dashboard,
// showing the steering control of the chosen method, passing layout changes to the wheel, and the
// speed read-out.

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace content::hud {

// Keeps the whole reference layout on screen: matches the height on windows wider than the
// reference, the width on narrower ones.
class CanvasFit : public engine::Component {
    BISKOTA_COMPONENT(CanvasFit, engine::Component)
  public:
    void Awake() override;
    void Update() override;

  private:
    engine::Canvas* canvas_ = nullptr;
};

// Slides the dashboard as its animation's "FloatMultiplier" says: 1 out of view, −1 into view.
class DashboardSlide : public engine::Component {
    BISKOTA_COMPONENT(DashboardSlide, engine::Component)
  public:
    float shownY = 0;
    float hiddenY = -200;
    float speed = 900;  // interface units per second (unscaled: it moves while paused too)
    void Awake() override;
    void Update() override;

  private:
    engine::Animator* anim_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
};

// Shows the steering buttons for method 0 and the wheel for method 1; tilt needs neither.
class SteeringMethodView : public engine::Component {
    BISKOTA_COMPONENT(SteeringMethodView, engine::Component)
  public:
    engine::GameObject* buttons = nullptr;
    engine::GameObject* wheel = nullptr;
    void OnEnable() override;
    void Update() override;

  private:
    void Apply(int method);
    int shown_ = -1;
};

// Re-initialises the on-screen wheel whenever the control layout is set.
class SteeringWheelLayout : public engine::Component {
    BISKOTA_COMPONENT(SteeringWheelLayout, engine::Component)
  public:
    vehicle::SteeringWheel* wheel = nullptr;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnReverse(bool reversed);
};

// A short message that shows for a moment and hides itself (in real time, so also while paused).
class FlashNotice : public engine::Component {
    BISKOTA_COMPONENT(FlashNotice, engine::Component)
  public:
    float seconds = 2.5f;
    // Shows the notice (again) for `seconds`.
    void Flash();
    void Update() override;
    static void Expose(engine::Exposer& e);

  private:
    float left_ = 0;
};

// A throttle pressed while the engine is off flashes a hint at the driver.
class EngineOffHint : public engine::Component {
    BISKOTA_COMPONENT(EngineOffHint, engine::Component)
  public:
    vehicle::CarController* car = nullptr;
    FlashNotice* hint = nullptr;
    void Update() override;
};

// Shows the bus's speed as "NN km/h", rewriting the label only when the whole number changes.
class SpeedReadout : public engine::Component {
    BISKOTA_COMPONENT(SpeedReadout, engine::Component)
  public:
    engine::Text* label = nullptr;
    vehicle::CarController* car = nullptr;
    void Update() override;

  private:
    int shown_ = -1;
};

}  // namespace content::hud
