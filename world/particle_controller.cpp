/*
 * Returns pooled effects to the object pool; rain eases its emission toward targetRate first, with
 * isCalculate marking a fade in progress.
 */
#include "world/particle_controller.h"

#include <cmath>

#include "traffic/object_pool.h"

void ParticleController::Awake() {
    particle = go().GetComponent<engine::ParticleEmitter>();
}

void ParticleController::Disable() {
    ObjectPool::Recycle(gameObject());
}

void ParticleController::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Disable", &ParticleController::Disable);
}

void RainParticleController::OnEnable() {
    if (particle) {
        particle->rate = 0;
        particle->Play();
    }
    speed = 0.2f;
    emissionRate = 0;
    targetRate = emissionRateLimit;
    isCalculate = true;
}

void RainParticleController::Update() {
    if (!isCalculate) return;
    // Closes a share of the gap each frame: from 0 toward 500 at speed 0.2, a 0.02 s frame adds 2.
    emissionRate += (targetRate - emissionRate) * (world().deltaTime() * speed);
    if (particle) particle->rate = emissionRate;
    // Easing only approaches its target, so within 10 counts as arrived.
    if (std::fabs(emissionRate - targetRate) < 10) {
        isCalculate = false;
        // Named explicitly: a virtual call would reach the override and start the fade again.
        if (targetRate == 0) ParticleController::Disable();
    }
}

// Also works halfway through a fade-in, continuing from the current rate.
void RainParticleController::Disable() {
    targetRate = 0;
    speed = 0.6f;
    isCalculate = true;
}

void RainParticleController::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("emissionRate", &RainParticleController::emissionRate, false);
    e.Field("targetRate", &RainParticleController::targetRate, false);
    e.Field("emissionRateLimit", &RainParticleController::emissionRateLimit);
    e.Field("isCalculate", &RainParticleController::isCalculate, false);
}
