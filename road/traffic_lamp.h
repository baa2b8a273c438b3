#pragma once
// A junction's signal: red and green alternate on their own clock, the yellow lamps burn over the
// last seconds of each phase, and the red-light zone is switched on exactly while the light is red.

#include <vector>

#include "platform/engine.h"

class TrafficLamp : public engine::Component {
    BISKOTA_COMPONENT(TrafficLamp, engine::Component)
  public:
    // The red-light zone (trigger volumes tagged "TrafficLamp"); active exactly while red.
    engine::GameObject* collider = nullptr;
    // One lamp of each colour per signal head; the three lists have the same length.
    std::vector<engine::GameObject*> redLights;
    std::vector<engine::GameObject*> yellowLights;
    std::vector<engine::GameObject*> greenLights;
    float redLightDuration = 10;
    float greenLightDuration = 10;
    float lightDuration = 0;   // seconds left in the current phase
    float startCountDown = 0;  // > 0: the length of the first phase
    bool isRed = false;
    bool isCountDown = false;
    bool canCount = true;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Turns the light to the other colour at once.
    void ToggleLight();
    // One tick of the light's clock (called every second while enabled).
    void CountDown();

    bool YellowOn() const;

    static void Expose(engine::Exposer& e);

  private:
    void ShowLights();
    void SwitchZone(bool red);
};
