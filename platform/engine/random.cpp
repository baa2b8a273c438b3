/*
 * Expands one seed into four 64-bit state words and derives every result from NextU64, so integer
 * and float draws advance one shared sequence and the order of calls decides what each gets.
 */
#include "platform/engine/random.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**: small, fast and the same everywhere.
std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int lo, int hi) {
    // An empty range returns without drawing, and the modulo below never divides by zero.
    if (hi <= lo) return lo;
    // Widened to 64 bits first, since hi - lo can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection sampling: no modulo bias.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // With span 10 the limit ends in 610, a multiple of 10, so the top six values are redrawn.
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits mapped onto [0, 1], both ends included.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    const float t = value();
    return lo + (hi - lo) * t;
}

}  // namespace engine
