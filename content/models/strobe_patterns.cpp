#include "content/models/strobe_patterns.h"

#include <cmath>

#include "content/models/bus_model.h"

namespace models {

namespace {

using A = StrobeAction;
constexpr int kAll = 0, kLeft = 1, kRight = 2;

const StrobePattern kPatterns[kStrobeVariations] = {
    // Left and right by turns.
    {0.5f,
     {{0.0f, A::Display, kLeft},
      {0.12f, A::Hide, kLeft},
      {0.25f, A::Display, kRight},
      {0.37f, A::Hide, kRight}}},
    // A double flash of both sides in a new random colour each loop.
    {0.7f,
     {{0.0f, A::RandomColor, kAll},
      {0.0f, A::Display, kAll},
      {0.06f, A::Hide, kAll},
      {0.12f, A::Display, kAll},
      {0.18f, A::Hide, kAll}}},
    // Two quick flashes on each side.
    {0.7f,
     {{0.0f, A::Display, kLeft},
      {0.08f, A::Hide, kLeft},
      {0.16f, A::Display, kLeft},
      {0.24f, A::Hide, kLeft},
      {0.32f, A::Display, kRight},
      {0.4f, A::Hide, kRight},
      {0.48f, A::Display, kRight},
      {0.56f, A::HideAll, kAll}}},
    // One slow pulse, all points in one random colour.
    {0.8f, {{0.0f, A::UniformRandomColor, kAll}, {0.0f, A::Display, kAll}, {0.35f, A::HideAll, kAll}}},
};

const StrobePattern kNone{1, {}};

}  // namespace

const StrobePattern& StrobePatternFor(int variation) {
    if (variation < 0) return kNone;
    return kPatterns[variation % kStrobeVariations];
}

void StrobeCues(int variation, float t0, float t1, std::vector<StrobeCue>& out) {
    const StrobePattern& p = StrobePatternFor(variation);
    if (p.cues.empty() || t1 <= t0) return;
    for (float loop = std::floor(t0 / p.length); loop * p.length <= t1; loop += 1)
        for (const StrobeCue& c : p.cues) {
            const float t = loop * p.length + c.at;
            if (t > t0 && t <= t1) out.push_back(c);
        }
}

}  // namespace models
