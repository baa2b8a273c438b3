#pragma once
// Draws the strobe rig's flashes as glowing points on a particle display; the strobe animations'
// events show, hide and recolour the left and right halves.

#include <utility>
#include <vector>

#include "platform/engine.h"

enum class eStrobeSide : std::int32_t { ALL = 0, LEFT = 1, RIGHT = 2 };

// One strobe light point, in the particle display's own space.
struct ParticleDecalData {
    engine::Vec3 position{0};
    float size = 0;
    engine::Color color{1};
    ParticleDecalData() = default;
    ParticleDecalData(engine::Vec3 p, float s, engine::Color c) : position(p), size(s), color(c) {}
};

// Colour keys along 0..1, blended linearly between them.
struct ColorGradient {
    std::vector<std::pair<float, engine::Color>> keys;  // ascending times
    engine::Color Evaluate(float t) const;
};

class StrobeLightController : public engine::Component {
    BISKOTA_COMPONENT(StrobeLightController, engine::Component)
  public:
    // The first half belongs to the left side, the second half to the right side.
    std::vector<ParticleDecalData> decalData;
    int maxDecal = 6;  // replaced at creation by the number of points
    ColorGradient colorGradient;
    engine::GameObject* display = nullptr;            // the particle display, found among the children
    std::vector<engine::ParticleEmitter*> particles;  // one per point, handed to the display

    void DisplayParticle(eStrobeSide side);
    void HideParticle(eStrobeSide side);
    void HideAllParticle();
    void RandomColor();
    void UniformRandomColor();
    // Authoring helper: appends each point mirrored across x, from the last to the first.
    void Mirror();

    void Awake() override;

    static void Expose(engine::Exposer& e);

  private:
    void DisplayParticleOp(int side) { DisplayParticle(static_cast<eStrobeSide>(side)); }
    void HideParticleOp(int side) { HideParticle(static_cast<eStrobeSide>(side)); }
};
