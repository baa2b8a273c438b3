#pragma once
// The strobe rig's flash patterns, one per strobe variation (the strobe animator's int
// "intVariation"). A pattern is one loop of cues on the clock of the animator's looping state
// "Strobe"; the strobe light controller turns each cue into its operation (DisplayParticle(side),
// HideParticle(side), HideAllParticle, RandomColor, UniformRandomColor).

#include <vector>

namespace models {

enum class StrobeAction { Display, Hide, HideAll, RandomColor, UniformRandomColor };

struct StrobeCue {
    float at = 0;  // seconds into the loop
    StrobeAction action = StrobeAction::Display;
    int side = 0;  // 0 all, 1 left, 2 right (the values of the strobe side)
};

struct StrobePattern {
    float length = 1;             // seconds per loop
    std::vector<StrobeCue> cues;  // in time order, each within [0, length)
};

// The pattern of a variation (taken modulo the number of variations; a negative one is none).
const StrobePattern& StrobePatternFor(int variation);
// Appends the cues met after time t0 up to and including t1 (seconds on the looping clock).
void StrobeCues(int variation, float t0, float t1, std::vector<StrobeCue>& out);

}  // namespace models
