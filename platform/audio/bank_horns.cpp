// Horns ("Klakson-n", each its own timbre) and musical horns ("Parumba-n", each its own tune).

#include <array>
#include <string>

#include "platform/audio.h"
#include "platform/audio/dsp.h"
#include "platform/audio/sound_bank.h"

namespace audio {

namespace {

using namespace dsp;
constexpr float kRate = kBankSampleRate;

enum class Wave { Square, Saw };

struct HornTimbre {
    std::array<float, 3> hz;  // 0 = unused
    Wave wave;
    float drive;  // saturation of the diaphragm
    float formant1, formant2, lowpass;
    float attack;  // seconds; air horns swell, electric horns snap on
    float bend;    // start pitch as a ratio of the target, reached during the attack
    float vibratoHz, vibratoDepth;
    float breath;  // air noise for air horns
};

// One horn blast of `seconds`, `pitch` scales all tones.
void RenderHorn(Samples& out, std::size_t start, float seconds, const HornTimbre& h, Rng& rng,
                float pitch = 1, float release = 0.06f) {
    std::array<Osc, 3> osc{Osc(0.0f), Osc(0.31f), Osc(0.67f)};
    Biquad f1(Biquad::Kind::BandPass, h.formant1, 2.5f, kRate);
    Biquad f2(Biquad::Kind::BandPass, h.formant2, 3.0f, kRate);
    Biquad lp(Biquad::Kind::LowPass, h.lowpass, 0.7f, kRate);
    Biquad breathBand(Biquad::Kind::BandPass, h.formant2, 1.2f, kRate);
    Osc vibrato(0.25f);
    const std::size_t n = Frames(seconds + release * 6, kRate);
    const float norm = 1.0f / SoftClip(h.drive);
    Envelope envelope(h.attack, seconds - h.attack, release, kRate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = envelope.Next();
        const float rise = std::min(1.0f, t / std::max(h.attack * 1.5f, 0.001f));
        const float bend = h.bend + (1 - h.bend) * rise;
        const float vib = 1 + h.vibratoDepth * vibrato.Sine(h.vibratoHz, kRate);
        float x = 0;
        for (std::size_t k = 0; k < h.hz.size(); ++k) {
            if (h.hz[k] <= 0) continue;
            const float hz = h.hz[k] * pitch * bend * vib;
            x += h.wave == Wave::Square ? osc[k].Pulse(hz, kRate, 0.42f) : osc[k].Saw(hz, kRate);
        }
        x = SoftClip(h.drive * x * 0.5f) * norm;
        float y = 0.5f * lp(x) + 0.9f * f1(x) + 0.6f * f2(x);
        y += h.breath * breathBand(rng.Bipolar());
        out[start + i] += env * y;
    }
}

constexpr std::array<HornTimbre, kKlaksonCount> kHorns{{
    // A pair of electric disc horns: snappy and bright.
    {{415, 500, 0}, Wave::Square, 2.5f, 2400, 3600, 5000, 0.008f, 1.0f, 0, 0, 0},
    // The city bus's deep air horn, swelling in with a pitch scoop.
    {{185, 233, 0}, Wave::Saw, 1.6f, 700, 1500, 3500, 0.07f, 0.93f, 0, 0, 0.08f},
    // A three-trumpet air horn sounding a chord.
    {{277, 349, 415}, Wave::Saw, 1.4f, 950, 2100, 4200, 0.05f, 0.95f, 0, 0, 0.05f},
    // A single high disc horn with a hard buzz.
    {{590, 0, 0}, Wave::Square, 4.0f, 2900, 4400, 6500, 0.005f, 1.0f, 0, 0, 0},
    // A small scooter-like horn, beeping twice (see the pattern below).
    {{480, 600, 0}, Wave::Square, 2.0f, 1800, 3200, 4800, 0.004f, 1.0f, 0, 0, 0},
    // A low truck horn with a slow wobble.
    {{130, 155, 0}, Wave::Saw, 1.8f, 520, 1150, 2600, 0.09f, 0.9f, 5.5f, 0.006f, 0.1f},
}};

std::vector<float> MakeKlakson(int variant) {
    const HornTimbre& h = kHorns[static_cast<std::size_t>(variant)];
    Rng rng(0x4b4c0000u + static_cast<std::uint32_t>(variant));
    Samples out(Frames(variant == 5 ? 1.7f : 1.35f, kRate), 0.0f);
    if (variant == 4) {
        RenderHorn(out, 0, 0.16f, h, rng);
        RenderHorn(out, Frames(0.24f, kRate), 0.5f, h, rng);
    } else {
        RenderHorn(out, 0, variant == 5 ? 1.2f : 0.9f, h, rng);
    }
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

// A tune: MIDI notes and their lengths in beats; 0 as a note is a rest.
struct Tune {
    float beatSeconds;
    std::array<std::array<float, 2>, 8> notes;  // {note, beats}; a zero length ends the tune
};

constexpr std::array<Tune, kParumbaCount> kTunes{{
    {0.14f, {{{72, 1}, {76, 1}, {79, 1}, {76, 1}, {72, 3}}}},
    {0.13f, {{{79, 1}, {77, 1}, {76, 1}, {74, 1}, {72, 1}, {71, 1}, {72, 3}}}},
    {0.16f, {{{62, 1}, {66, 1}, {69, 1}, {74, 2}, {0, 1}, {74, 3}}}},
    {0.15f, {{{76, 1}, {74, 1}, {72, 1}, {74, 1}, {76, 1}, {0, 1}, {76, 3}}}},
    {0.12f, {{{69, 1}, {72, 1}, {69, 1}, {72, 1}, {76, 2}, {74, 3}}}},
    {0.17f, {{{65, 1}, {70, 1}, {65, 1}, {63, 1}, {65, 1}, {70, 3}}}},
    {0.11f, {{{67, 2}, {72, 2}, {71, 1}, {69, 1}, {67, 1}, {64, 4}}}},
    {0.14f, {{{73, 1}, {0, 1}, {80, 1}, {0, 1}, {82, 1}, {78, 1}, {80, 3}}}},
}};

// The musical horn: a set of tuned air trumpets, two slightly detuned reeds per note.
constexpr HornTimbre kTrumpet{
    {1, 1.004f, 0.5f}, Wave::Saw, 1.5f, 1200, 2600, 4500, 0.018f, 0.965f, 5.5f, 0.004f, 0.03f};

std::vector<float> MakeParumba(int variant) {
    const Tune& tune = kTunes[static_cast<std::size_t>(variant)];
    Rng rng(0x50410000u + static_cast<std::uint32_t>(variant));
    float total = 0.3f;
    for (const auto& [note, beats] : tune.notes) total += beats * tune.beatSeconds;
    Samples out(Frames(total, kRate), 0.0f);
    float t = 0;
    for (const auto& [note, beats] : tune.notes) {
        if (beats <= 0) break;
        const float length = beats * tune.beatSeconds;
        if (note > 0) {
            // Each note stops a little short of the next one, as a horn's valve closes.
            HornTimbre h = kTrumpet;
            RenderHorn(out, Frames(t, kRate), length - 0.035f, h, rng, MidiToHz(note), 0.02f);
        }
        t += length;
    }
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

}  // namespace

void AddHornRecipes(std::vector<SoundRecipe>& out) {
    for (int i = 0; i < kKlaksonCount; ++i)
        out.push_back({"Klakson-" + std::to_string(i + 1), "Klakson", 0.9f, false, MakeKlakson, i});
    for (int i = 0; i < kParumbaCount; ++i)
        out.push_back({"Parumba-" + std::to_string(i + 1), "Parumba", 0.9f, false, MakeParumba, i});
}

}  // namespace audio
