#pragma once
// A pooled particle effect (ParticleController) and the rain (RainParticleController), which fades
// its emission in when handed out and out again before it returns itself to the pool.

#include "platform/engine.h"

class ParticleController : public engine::Component {
    BISKOTA_COMPONENT(ParticleController, engine::Component)
  public:
    engine::ParticleEmitter* particle = nullptr;  // on the same object, taken at creation

    // Returns the effect to the pool at once.
    virtual void Disable();

    void Awake() override;

    static void Expose(engine::Exposer& e);
};

class RainParticleController : public ParticleController {
    BISKOTA_COMPONENT(RainParticleController, ParticleController)
  public:
    float emissionRateLimit = 500;
    float emissionRate = 0;
    float targetRate = 0;
    bool isCalculate = false;
    float speed = 0;

    // Fades the rain out, then returns it to the pool.
    void Disable() override;

    void OnEnable() override;
    void Update() override;

    static void Expose(engine::Exposer& e);
};
