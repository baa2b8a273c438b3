/*
 * Builds filter coefficients and edits sample buffers in place. Biquad::Set only works out
 * coefficients; the filter's running state is left alone, so a filter can be retuned in
 * mid-signal. FoldTail and CrossfadeLoop both read the samples past the loop point and then cut
 * them off, so only one of them can be used on a given tail.
 */
#include "platform/audio/dsp.h"

namespace audio::dsp {

void Biquad::Set(Kind kind, float hz, float q, float rate, float gainDb) {
    // Stays below half the sample rate, where the response breaks down: at 44100 Hz the ceiling is
    // 19845 Hz.
    hz = std::clamp(hz, 1.0f, rate * 0.45f);
    const float w = kTwoPi * hz / rate;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2 * q);
    float b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::Peak: {
            // The divisor is 40, not 20, because the centre gain is (alpha * a) / (alpha / a) = a
            // * a. For 12 dB, a is about 2 and the gain about 4.
            const float a = std::pow(10.0f, gainDb / 40);
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        }
    }
    // Dividing by a0 here saves the per-sample step from doing it.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

void AddPartial(Samples& out, std::size_t start, float hz, float amplitude, float tau, float rate,
                float phase) {
    // Stop at -60 dB; the decay and the rotation are both done by recurrence.
    const std::size_t len = std::min(out.size() - std::min(out.size(), start), Frames(tau * 6.9f, rate));
    const float w = kTwoPi * hz / rate;
    const float decay = std::exp(-1 / (tau * rate));
    const float c = std::cos(w), s = std::sin(w);
    float re = std::cos(kTwoPi * phase), im = std::sin(kTwoPi * phase);
    float a = amplitude;
    for (std::size_t i = 0; i < len; ++i) {
        out[start + i] += a * im;
        // Held in a temporary because the next line still needs the old re.
        const float nre = re * c - im * s;
        im = re * s + im * c;
        re = nre;
        a *= decay;
    }
}

void FoldTail(Samples& s, std::size_t loopLength) {
    // With a loop of 100, sample 230 lands on 30, so a tail longer than one round wraps again.
    for (std::size_t i = loopLength; i < s.size(); ++i) s[(i - loopLength) % loopLength] += s[i];
    s.resize(loopLength);
}

void CrossfadeLoop(Samples& s, std::size_t loopLength) {
    const std::size_t n = std::min(s.size() - loopLength, loopLength);
    for (std::size_t i = 0; i < n; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        // The squares of the two gains add up to 1, which keeps the power of unrelated noise
        // steady across the blend.
        const float head = std::sin(0.5f * kPi * x), tail = std::cos(0.5f * kPi * x);
        s[i] = s[i] * head + s[loopLength + i] * tail;
    }
    s.resize(loopLength);
}

void FadeEdges(Samples& s, float rate, float seconds) {
    // At most half the buffer, so the two fades never overlap.
    const std::size_t n = std::min(Frames(seconds, rate), s.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    const float g = peak / m;
    for (float& v : s) v *= g;
}

}  // namespace audio::dsp
