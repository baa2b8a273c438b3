#pragma once
// Small building blocks for synthesising the sound bank: noise, oscillators, filters, envelopes and
// the helpers that make loops seamless. Everything works on mono float samples at one rate.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace audio::dsp {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2 * kPi;

using Samples = std::vector<float>;

inline std::size_t Frames(float seconds, float rate) {
    return static_cast<std::size_t>(seconds * rate + 0.5f);
}

// Deterministic noise: each item seeds its own generator, so it sounds the same on every start.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    float Bipolar() { return Uniform() * 2 - 1; }
    int Int(int lo, int hiExclusive) {
        return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hiExclusive - lo));
    }

  private:
    std::uint32_t s_;
};

namespace detail {
inline constexpr int kSineTableSize = 4096;
struct SineTable {
    float v[kSineTableSize + 1];
    SineTable() {
        for (int i = 0; i <= kSineTableSize; ++i)
            v[i] = std::sin(kTwoPi * static_cast<float>(i) / kSineTableSize);
    }
};
inline const SineTable kSineTable;
}  // namespace detail

// Sine of a phase given in cycles, from a table (the bank needs millions of them at start-up).
inline float SinCycles(float phase) {
    // Truncation instead of floor: floor is a library call on the baseline instruction set.
    phase -= static_cast<float>(static_cast<int>(phase));
    if (phase < 0) phase += 1;
    const float x = phase * detail::kSineTableSize;
    const int i = std::min(static_cast<int>(x), detail::kSineTableSize - 1);
    const float f = x - static_cast<float>(i);
    const float* v = detail::kSineTable.v;
    return v[i] + (v[i + 1] - v[i]) * f;
}

inline float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Band-limiting correction for the discontinuities of saw and square waves.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A phase-accumulating oscillator; the frequency may change on every sample.
class Osc {
  public:
    explicit Osc(float phase = 0) : phase_(phase) {}
    float Sine(float hz, float rate) { return Advance(SinCycles(phase_), hz, rate); }
    float Saw(float hz, float rate) {
        const float dt = hz * (1 / rate);
        return Advance(2 * phase_ - 1 - PolyBlep(phase_, dt), hz, rate);
    }
    float Pulse(float hz, float rate, float width = 0.5f) {
        const float dt = hz * (1 / rate);
        float v = phase_ < width ? 1.0f : -1.0f;
        v += PolyBlep(phase_, dt);
        float shifted = phase_ + 1 - width;
        if (shifted >= 1) shifted -= 1;
        v -= PolyBlep(shifted, dt);
        return Advance(v, hz, rate);
    }

  private:
    float Advance(float v, float hz, float rate) {
        phase_ += hz * (1 / rate);
        if (phase_ >= 1) phase_ -= static_cast<float>(static_cast<int>(phase_));
        return v;
    }
    float phase_;
};

// One-pole low pass; High() gives the matching high pass.
class OnePole {
  public:
    OnePole() = default;
    OnePole(float hz, float rate) { Set(hz, rate); }
    void Set(float hz, float rate) { a_ = 1 - std::exp(-kTwoPi * hz / rate); }
    float Low(float x) { return y_ += a_ * (x - y_); }
    float High(float x) { return x - Low(x); }

  private:
    float a_ = 1;
    float y_ = 0;
};

// Second-order filter with the usual cookbook responses. Band pass has 0 dB gain at its centre.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Kind kind, float hz, float q, float rate, float gainDb = 0) { Set(kind, hz, q, rate, gainDb); }
    void Set(Kind kind, float hz, float q, float rate, float gainDb = 0);
    float operator()(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// State-variable filter that is cheap to retune every sample (swept noise, formant glides).
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    Out operator()(float x, float hz, float q, float rate) {
        const float f = 2 * std::sin(kPi * std::min(hz, rate / 6) / rate);
        const float damp = 1 / q;
        const float high = x - low_ - damp * band_;
        band_ += f * high;
        low_ += f * band_;
        return {low_, band_, high};
    }

  private:
    float low_ = 0, band_ = 0;
};

// A decaying sine, the basic struck partial: amplitude * exp(-t / tau) * sin(2 pi f t).
// Added into `out` from sample `start` until it has decayed below audibility or the buffer ends.
void AddPartial(Samples& out, std::size_t start, float hz, float amplitude, float tau, float rate,
                float phase = 0);

// Linear attack, then hold, then an exponential release with time constant `tau`, stepped one
// sample at a time (the release by recurrence: no exp per sample).
class Envelope {
  public:
    Envelope(float attack, float hold, float tau, float rate)
        : attackStep_(attack > 0 ? 1 / (attack * rate) : 1),
          holdEnd_(Frames(attack + hold, rate)),
          decay_(std::exp(-1 / (tau * rate))) {}
    float Next() {
        float v;
        if (level_ < 1 && i_ < holdEnd_ && !released_) {
            level_ = std::min(1.0f, level_ + attackStep_);
            v = level_;
        } else if (i_ < holdEnd_) {
            v = level_;
        } else {
            released_ = true;
            v = level_ *= decay_;
        }
        ++i_;
        return v;
    }

  private:
    float attackStep_;
    std::size_t holdEnd_;
    float decay_;
    float level_ = 0;
    std::size_t i_ = 0;
    bool released_ = false;
};

// A smooth bump from 0 to 1 and back over [start, start + length].
inline float Hump(float t, float start, float length) {
    if (t <= start || t >= start + length) return 0;
    return SinCycles(0.5f * (t - start) / length);
}

// A cheap saturating curve, close to tanh for |x| < 3 and flat beyond.
inline float SoftClip(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27 + x * x) / (27 + 9 * x * x);
}

// Adds the part of `s` past `loopLength` onto its beginning and cuts it there: events rendered past
// the loop point ring on into the next round of the loop, which makes the loop seamless.
void FoldTail(Samples& s, std::size_t loopLength);
// Equal-power crossfade of the samples past `loopLength` into the start, then cuts: for steady
// noise beds, whose tail and head must blend instead of adding.
void CrossfadeLoop(Samples& s, std::size_t loopLength);

// Short fades at both ends of a one-shot, so it starts and stops without a click.
void FadeEdges(Samples& s, float rate, float seconds = 0.003f);
// Scales to the given peak; a silent buffer stays silent.
void Normalize(Samples& s, float peak);

}  // namespace audio::dsp
