#pragma once
// The world's one seeded random generator. Same seed, same sequence, on every platform.

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Whole number in [lo, hi); returns lo when hi <= lo.
    int Range(int lo, int hi);
    // Float in [lo, hi] (closed).
    float Range(float lo, float hi);
    // Float in [0, 1].
    float value();
    std::uint64_t NextU64();

  private:
    std::uint64_t seed_ = 1;
    std::uint64_t s_[4]{};
};

}  // namespace engine
