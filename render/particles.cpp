/*
 * Turns the world's particle emitters into instanced quads: a step once per frame ages, moves and
 * spawns particles, then writes what is to be seen as twelve floats per quad into an alpha-blended
 * or an additive list. Drawing copies both lists into one buffer and issues at most one call for
 * each, so it can run again for another camera without moving anything. The state of each emitter
 * is kept between frames under its address, with a life token to tell whether that emitter still
 * exists.
 */
#include "render/particles.h"

#include <algorithm>
#include <cmath>

#include "render/shaders.h"

namespace render {

namespace {
// Read as three vec4 attributes: position and size, colour, then stretch and kind. Push, the
// attribute loop in Draw and the vertex shader's inputs have to agree on this layout.
constexpr int kFloats = 12;

void Push(std::vector<float>& out, const engine::Vec3& p, float size, const engine::Color& c,
          const engine::Vec3& stretch, float kind) {
    out.insert(out.end(), {p.x, p.y, p.z, size, c.x, c.y, c.z, c.w, stretch.x, stretch.y, stretch.z, kind});
}
}  // namespace

ParticleRenderer::~ParticleRenderer() {
    if (!vao_) return;
    gl::DeleteVertexArrays(1, &vao_);
    gl::DeleteBuffers(1, &quadVbo_);
    gl::DeleteBuffers(1, &instanceVbo_);
}

bool ParticleRenderer::Init(Dialect d, std::string* error) {
    if (!program_.Build(d, shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &quadVbo_);
    gl::GenBuffers(1, &instanceVbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call, so the corners stay tied to
    // quadVbo_ even though Draw later binds instanceVbo_ for the other attributes.
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl::BindVertexArray(0);
    additive_.reserve(4096);
    blended_.reserve(4096);
    return true;
}

// A xorshift generator: its state must not be zero, as shifting and exclusive-or would keep it
// there. The low 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
float ParticleRenderer::Rand() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleRenderer::Update(const engine::World& world) {
    // A long frame counts as 0.1 s at most, so after a stall particles do not leap and emitters do
    // not pour out seconds of arrears.
    const float dt = std::min(world.deltaTime(), 0.1f);
    const std::uint64_t frame = world.frameCount();
    additive_.clear();
    blended_.clear();
    live_ = 0;
    for (engine::Component* c : world.liveOfKind(engine::ComponentKind::ParticleEmitter)) {
        if (!c) continue;
        const auto* e = static_cast<const engine::ParticleEmitter*>(c);
        auto [it, fresh] = states_.try_emplace(e);
        State& s = it->second;
        // A new emitter can be allocated at the address of a destroyed one, so a known key with an
        // expired token starts afresh and the old particles are dropped.
        if (fresh || s.life.expired()) {
            s = State{};
            s.life = e->lifeToken();
            s.particles.reserve(static_cast<std::size_t>(std::max(e->maxParticles, 1)));
        }
        s.seenFrame = frame;
        const engine::GameObject& o = e->go();
        const engine::Vec3 origin = o.position();
        if (e->kind == engine::ParticleEmitter::Kind::Flash) {
            // A strobe point: one steady glow while emitting; the animation blinks it.
            if (e->emitting && e->color.w > 0) {
                // The core, then a halo 3.5 times as large at a quarter of the alpha; together
                // they count as one live particle.
                Push(additive_, origin, e->size, e->color, {0, 0, 0}, 0);
                Push(additive_, origin, e->size * 3.5f, e->color * engine::Color(1, 1, 1, 0.25f), {0, 0, 0},
                     2);
                ++live_;
            }
            continue;
        }
        // Age and move what is alive.
        const bool rain = e->kind == engine::ParticleEmitter::Kind::Rain;
        const engine::Vec3 gravity =
            e->kind == engine::ParticleEmitter::Kind::Sparks ? engine::Vec3(0, -9.8f, 0) : engine::Vec3(0);
        auto& ps = s.particles;
        for (std::size_t i = 0; i < ps.size();) {
            Particle& p = ps[i];
            p.age += dt;
            if (p.age >= p.life) {
                // The last particle fills the gap, which is cheap but does not keep the order. The
                // index stays put because the moved particle has not been aged yet this frame.
                p = ps.back();
                ps.pop_back();
                continue;
            }
            p.vel += gravity * dt;
            p.pos += p.vel * dt;
            ++i;
        }
        // Emit.
        if (e->emitting && e->rate > 0) {
            // Whole particles are spawned and the fraction waits: at rate 100 and dt 0.016 the
            // carry is 1.6, so one is emitted and 0.6 stays; the next frame reaches 2.2 and emits
            // two.
            s.carry += e->rate * dt;
            const engine::Vec3 dir =
                glm::length(e->direction) > 1e-6f ? glm::normalize(e->direction) : engine::Vec3(0, 1, 0);
            while (s.carry >= 1 && static_cast<int>(ps.size()) < e->maxParticles) {
                s.carry -= 1;
                const engine::Vec3 jitter{Rand() - 0.5f, Rand() - 0.5f, Rand() - 0.5f};
                const engine::Vec3 offset = jitter * e->area;
                Particle p;
                // Rain spreads and falls along world axes however its object is turned; the other
                // kinds follow the object's rotation.
                p.pos = origin + (rain ? offset : o.TransformDirection(offset));
                const engine::Vec3 d = rain ? dir : o.TransformDirection(dir);
                const float spread = rain ? 0.02f : 0.25f;
                p.vel = (d + engine::Vec3(Rand() - 0.5f, Rand() - 0.5f, Rand() - 0.5f) * spread) * e->speed;
                p.age = 0;
                p.life = e->lifetime * (0.8f + 0.4f * Rand());
                p.size = e->size;
                ps.push_back(p);
            }
            // A full emitter drops what it still owes, or the debt would grow and come out as a
            // burst once particles expire.
            if (static_cast<int>(ps.size()) >= e->maxParticles) s.carry = 0;
        } else {
            s.carry = 0;
        }
        live_ += static_cast<int>(ps.size());
        for (const Particle& p : ps) {
            const float t = p.age / p.life;
            switch (e->kind) {
                case engine::ParticleEmitter::Kind::Rain:
                    Push(blended_, p.pos, p.size * 0.5f, e->color, p.vel * 0.045f, 1);
                    break;
                case engine::ParticleEmitter::Kind::Sparks:
                    Push(additive_, p.pos, p.size * 0.5f, e->color * engine::Color(1, 1, 1, 1 - t),
                         p.vel * 0.03f, 1);
                    break;
                case engine::ParticleEmitter::Kind::Smoke:
                    Push(blended_, p.pos, p.size * (1 + 2.5f * t),
                         e->color * engine::Color(1, 1, 1, (1 - t) * 0.6f), {0, 0, 0}, 2);
                    break;
                case engine::ParticleEmitter::Kind::Flash:
                    break;
            }
        }
    }
    // Forget emitters that are gone or no longer drawn (their particles stop with them).
    if (frame % 120 == 0)
        for (auto it = states_.begin(); it != states_.end();)
            it = (it->second.life.expired() || it->second.seenFrame + 120 < frame) ? states_.erase(it)
                                                                                   : std::next(it);
}

int ParticleRenderer::Draw(const engine::Mat4& view, const engine::Mat4& proj, const engine::Vec3& eye) {
    const std::size_t total = additive_.size() + blended_.size();
    if (!total) return 0;
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (total > capacity_) {
        capacity_ = std::max(total, capacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(float)), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    // Blended data goes first and additive data directly behind it; the offsets given to draw
    // below depend on this.
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(blended_.size() * sizeof(float)),
                      blended_.data());
    gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(blended_.size() * sizeof(float)),
                      static_cast<GLsizeiptr>(additive_.size() * sizeof(float)), additive_.data());
    program_.Use();
    gl::UniformMatrix4fv(program_.Uniform("uView"), 1, GL_FALSE, &view[0][0]);
    gl::UniformMatrix4fv(program_.Uniform("uProj"), 1, GL_FALSE, &proj[0][0]);
    gl::Uniform3f(program_.Uniform("uEye"), eye.x, eye.y, eye.z);
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    int calls = 0;
    auto draw = [&](std::size_t firstFloat, std::size_t floats, bool additive) {
        if (!floats) return;
        const GLsizei stride = kFloats * sizeof(float);
        for (int a = 0; a < 3; ++a) {
            gl::EnableVertexAttribArray(static_cast<GLuint>(1 + a));
            // The start of the range goes into the attribute offset, so instance 0 of each call is
            // the first of its own list.
            gl::VertexAttribPointer(
                static_cast<GLuint>(1 + a), 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>((firstFloat + static_cast<std::size_t>(a) * 4) * sizeof(float)));
            gl::VertexAttribDivisor(static_cast<GLuint>(1 + a), 1);
        }
        if (additive)
            gl::BlendFunc(GL_ONE, GL_ONE);
        else
            gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(floats / kFloats));
        ++calls;
    };
    draw(0, blended_.size(), false);
    draw(blended_.size(), additive_.size(), true);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::BindVertexArray(0);
    return calls;
}

}  // namespace render
