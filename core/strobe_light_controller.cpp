/*
 * Keeps the strobe points as data and copies them to one particle emitter each when they are to
 * flash. Awake pairs emitters with points by index; DisplayParticle then writes position, size and
 * colour for a side, and hiding sets the alpha to zero and switches the display off. The colour
 * methods change the data alone, so a new colour is seen at the next DisplayParticle.
 */
#include "core/strobe_light_controller.h"

#include <algorithm>
#include <string>

// Without keys the result is white; times before the first key or after the last take that key's
// colour.
engine::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return engine::Color(1);
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            // The earlier tests leave t above the previous key's time. With keys at 0.2 and 0.6, t
            // = 0.3 gives f = 0.1 / 0.4 = 0.25, a quarter of the way to the later colour.
            const float span = keys[i].first - keys[i - 1].first;
            const float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
            return glm::mix(keys[i - 1].second, keys[i].second, f);
        }
    return keys.back().second;
}

void StrobeLightController::Awake() {
    // The display is the child object holding the point emitters.
    if (!display)
        for (auto* child : go().children())
            if (child->GetComponentInChildren<engine::ParticleEmitter>(true)) {
                display = child;
                break;
            }
    if (!display) display = world().CreateObject("StrobeParticles", gameObject());
    // Fixed here: points added to decalData afterwards have no emitter and are not drawn, so
    // Mirror has to run before this.
    maxDecal = static_cast<int>(decalData.size());
    particles = display->GetComponentsInChildren<engine::ParticleEmitter>(true);
    while (static_cast<int>(particles.size()) < maxDecal) {
        auto* point = world().CreateObject("Point" + std::to_string(particles.size()), display);
        auto* e = point->AddComponent<engine::ParticleEmitter>();
        e->kind = engine::ParticleEmitter::Kind::Flash;
        particles.push_back(e);
    }
    // Emitters beyond the number of points leave the list, though their objects remain.
    particles.resize(static_cast<std::size_t>(maxDecal));
    for (auto* p : particles) p->color.w = 0;
}

void StrobeLightController::DisplayParticle(eStrobeSide side) {
    // Rounds down: 6 points split into 0..2 and 3..5, while 5 points give two on the left and
    // three on the right.
    const int half = static_cast<int>(static_cast<float>(maxDecal) * 0.5f);
    int from = 0, to = maxDecal;
    if (side == eStrobeSide::LEFT) to = half;
    if (side == eStrobeSide::RIGHT) from = half;
    for (int k = from; k < to; ++k) {
        const ParticleDecalData& d = decalData[static_cast<std::size_t>(k)];
        engine::ParticleEmitter* p = particles[static_cast<std::size_t>(k)];
        p->go().localPosition = d.position;
        p->size = d.size;
        // Stored as 8-bit channels, as a particle's colour is.
        p->color = glm::round(glm::clamp(d.color, 0.0f, 1.0f) * 255.0f) / 255.0f;
    }
    if (display && !display->activeSelf()) display->SetActive(true);
    // Starts both sides, but a side that was not asked for keeps its last colour and so stays
    // invisible after a hide.
    for (auto* p : particles) p->emitting = true;
}

void StrobeLightController::HideParticle(eStrobeSide) {
    // The whole display goes dark whatever the side.
    for (std::size_t k = 0; k < particles.size() && k < decalData.size(); ++k) {
        particles[k]->color = decalData[k].color;
        // Needed besides switching off the display: showing one side later activates the whole
        // display, and the other side must not appear with it.
        particles[k]->color.w = 0;
    }
    if (display && display->activeSelf()) display->SetActive(false);
}

void StrobeLightController::HideAllParticle() {
    HideParticle(eStrobeSide::ALL);
}

// Draws a separate random value for each point, so the points differ.
void StrobeLightController::RandomColor() {
    for (auto& d : decalData) d.color = colorGradient.Evaluate(world().random().value());
}

// One random value serves all points, so the whole rig has the same colour.
void StrobeLightController::UniformRandomColor() {
    const engine::Color c = colorGradient.Evaluate(world().random().value());
    for (auto& d : decalData) d.color = c;
}

void StrobeLightController::Mirror() {
    const std::size_t n = decalData.size();
    decalData.reserve(2 * n);
    // Counts down over the original n points only, so appended ones are not mirrored again. A, B,
    // C becomes A, B, C, C', B', A', which puts the mirrored points in the second half.
    for (std::size_t i = n; i-- > 0;) {
        ParticleDecalData m = decalData[i];
        m.position.x = -m.position.x;
        decalData.push_back(m);
    }
}

void StrobeLightController::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("DisplayParticle", &StrobeLightController::DisplayParticleOp);
    e.Op("HideParticle", &StrobeLightController::HideParticleOp);
    e.Op("HideAllParticle", &StrobeLightController::HideAllParticle);
    e.Op("RandomColor", &StrobeLightController::RandomColor);
    e.Op("UniformRandomColor", &StrobeLightController::UniformRandomColor);
    e.Op("Mirror", &StrobeLightController::Mirror);
    e.Field("maxDecal", &StrobeLightController::maxDecal, false);
}
