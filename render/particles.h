#pragma once
// Particle emitters as drawn: rain streaks, steady flash points (strobes), smoke puffs and sparks.
// The particles are the renderer's own (engine state is only read); each emitter's particles live
// in a buffer sized by its maxParticles, so a steady scene allocates nothing per frame.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/render_data.h"
#include "platform/engine/world.h"
#include "render/shader.h"

namespace render {

class ParticleRenderer {
  public:
    bool Init(Dialect d, std::string* error);
    ~ParticleRenderer();
    // Advances every live emitter by the world's frame time.
    void Update(const engine::World& world);
    // Draws all particles; returns the draw calls made.
    int Draw(const engine::Mat4& view, const engine::Mat4& proj, const engine::Vec3& eye);
    int liveParticles() const { return live_; }

  private:
    struct Particle {
        engine::Vec3 pos, vel;
        float age, life, size;
    };
    struct State {
        std::weak_ptr<engine::LifeToken> life;
        std::vector<Particle> particles;
        float carry = 0;  // fractional particles owed by the emission rate
        std::uint64_t seenFrame = 0;
    };
    float Rand();

    Program program_;
    GLuint vao_ = 0, quadVbo_ = 0, instanceVbo_ = 0;
    std::size_t capacity_ = 0;
    std::unordered_map<const engine::ParticleEmitter*, State> states_;
    std::vector<float> additive_, blended_;  // instance data, 12 floats per particle
    std::uint32_t seed_ = 0x2545F491u;
    int live_ = 0;
};

}  // namespace render
