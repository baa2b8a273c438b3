#pragma once
// Measurements on rendered or synthesised sound: loudness, pitch, a coarse spectrum.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace sound {

inline std::vector<float> ToFloat(std::span<const std::int16_t> pcm) {
    std::vector<float> out(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = pcm[i] / 32768.0f;
    return out;
}

inline float Rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

inline float Peak(std::span<const float> s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
}

// One channel (0 left, 1 right) of interleaved stereo.
inline std::vector<float> Channel(std::span<const float> stereo, int channel) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + static_cast<std::size_t>(channel)];
    return out;
}

// Fundamental frequency of a stretch of mono sound by the cumulative-mean-normalised difference
// function, or 0 when it is not clearly periodic. Works on the signal halved in rate (cheaper).
inline float PitchHz(std::span<const float> s, float rate, float minHz = 120, float maxHz = 1200) {
    std::vector<float> x(s.size() / 2);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.5f * (s[2 * i] + s[2 * i + 1]);
    rate /= 2;
    const std::size_t minLag = static_cast<std::size_t>(rate / maxHz);
    const std::size_t maxLag = static_cast<std::size_t>(rate / minHz);
    if (x.size() < 2 * maxLag + 2) return 0;
    const std::size_t window = x.size() - maxLag - 1;
    std::vector<float> d(maxLag + 2, 0.0f);
    for (std::size_t lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const float diff = x[i] - x[i + lag];
            sum += diff * diff;
        }
        d[lag] = static_cast<float>(sum);
    }
    // Normalise by the running mean, then take the first dip below the threshold.
    double running = 0;
    std::vector<float> nd(d.size(), 1.0f);
    for (std::size_t lag = 1; lag < d.size(); ++lag) {
        running += d[lag];
        nd[lag] = running > 0 ? static_cast<float>(d[lag] * lag / running) : 1.0f;
    }
    for (std::size_t lag = std::max<std::size_t>(minLag, 2); lag <= maxLag; ++lag) {
        if (nd[lag] < 0.2f) {
            while (lag + 1 <= maxLag && nd[lag + 1] < nd[lag]) ++lag;
            const float a = nd[lag - 1], b = nd[lag], c = nd[lag + 1];
            const float denom = a - 2 * b + c;
            const float shift = denom != 0 ? 0.5f * (a - c) / denom : 0;
            return rate / (static_cast<float>(lag) + shift);
        }
    }
    return 0;
}

// The note (a MIDI number) of each 25 ms frame of a mono sound, -1 where it is quiet or unpitched.
inline std::vector<int> Notes(std::span<const float> s, float rate) {
    const std::size_t frame = static_cast<std::size_t>(0.025f * rate);
    const float loud = 0.1f * Peak(s);
    std::vector<int> out;
    for (std::size_t at = 0; at + 2 * frame <= s.size(); at += frame) {
        const auto part = s.subspan(at, 2 * frame);
        const float hz = Rms(part) > loud * 0.3f ? PitchHz(part, rate) : 0;
        if (hz <= 0) {
            out.push_back(-1);
            continue;
        }
        out.push_back(static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440))));
    }
    return out;
}

// Energy in log-spaced bands from 100 Hz to 10 kHz over a stretch (Goertzel at each band centre),
// in decibels: a coarse picture of a timbre.
inline std::vector<float> BandSpectrum(std::span<const float> s, float rate, int bands = 40) {
    std::vector<float> out;
    for (int b = 0; b < bands; ++b) {
        const float hz = 100.0f * std::pow(100.0f, static_cast<float>(b) / static_cast<float>(bands - 1));
        const float coeff = 2 * std::cos(2 * 3.14159265f * hz / rate);
        float s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A Hann window keeps strong neighbours from leaking into the band.
            const float w = 0.5f - 0.5f * std::cos(2 * 3.14159265f * static_cast<float>(i) /
                                                   static_cast<float>(s.size()));
            const float v = s[i] * w + coeff * s1 - s2;
            s2 = s1;
            s1 = v;
        }
        const float power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        out.push_back(10 * std::log10(power + 1e-9f));
    }
    return out;
}

// Cosine similarity of two spectra taken relative to their own mean level.
inline float SpectrumSimilarity(std::vector<float> a, std::vector<float> b) {
    auto centre = [](std::vector<float>& v) {
        float mean = 0;
        for (float x : v) mean += x;
        mean /= static_cast<float>(v.size());
        for (float& x : v) x -= mean;
    };
    centre(a);
    centre(b);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
    return static_cast<float>(ab / std::sqrt(aa * bb + 1e-12));
}

}  // namespace sound
