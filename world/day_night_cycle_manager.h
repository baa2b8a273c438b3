#pragma once
// Drives a directional sun light by turning it a fixed amount each frame; its intensity follows how
// far the sun points down.

#include <memory>

#include "platform/engine.h"

class DayNightCycleManager : public engine::Component {
    BISKOTA_COMPONENT(DayNightCycleManager, engine::Component)
  public:
    engine::Light* sun = nullptr;  // the light on the same object, taken at creation
    engine::Vec3 daySpeed{0};      // degrees per frame
    float minIntensity = 0;
    float maxIntensity = 1;
    float minPoint = 0;  // (sun direction · down) at and below which the intensity is minIntensity
    std::shared_ptr<engine::Material> sky;  // the scene's sky material, taken at creation

    void SetAtmosphereThickness(float value);

    void Awake() override;
    void Update() override;

    static void Expose(engine::Exposer& e);
};
