// Sounds of the city around the bus: rain, thunder, the police whistle, the crossing bell, and the
// roadside children chanting and cheering.

#include <array>

#include "platform/audio.h"
#include "platform/audio/dsp.h"
#include "platform/audio/sound_bank.h"

namespace audio {

namespace {

using namespace dsp;
constexpr float kRate = kBankSampleRate;
using Kind = Biquad::Kind;

std::vector<float> MakeRain(int) {
    Rng rng(0x4a1du);
    // The half second beyond the loop length gives CrossfadeLoop material to blend across the seam
    // at 4 s.
    const float seconds = 4.0f, overlap = 0.5f;
    Samples out(Frames(seconds + overlap, kRate), 0.0f);
    // The steady hiss of many far drops, and a low wash of water.
    Biquad hp(Kind::HighPass, 500, 0.7f, kRate), lp(Kind::LowPass, 7000, 0.7f, kRate);
    Biquad wash(Kind::LowPass, 700, 0.7f, kRate);
    OnePole swell(0.3f, kRate);
    for (float& v : out) {
        // Heavy smoothing turns noise into a slow drift of loudness around 0.85. The input is
        // scaled by 8 because so low a cutoff leaves little of it.
        const float gust = 0.85f + 0.3f * swell.Low(rng.Bipolar() * 8);
        v = gust * (0.35f * lp(hp(rng.Bipolar())) + 0.5f * wash(rng.Bipolar()));
    }
    CrossfadeLoop(out, Frames(seconds, kRate));
    // Near drops on the roof and the glass, rendered past the loop point and folded back.
    Samples drops(Frames(seconds + 0.1f, kRate), 0.0f);
    // Drops are mixed in after the crossfade so that those near the seam are not faded. The last
    // can start at 4.0 s and decays with at most 7 ms, so the extra 0.1 s holds its tail, which
    // FoldTail then wraps to the start.
    for (int i = 0; i < 900; ++i) {
        // Multiplying two uniform draws favours quiet drops: two draws of 0.5 give 0.1125, while
        // the loudest possible is about 0.3.
        const float a = 0.05f + 0.25f * rng.Uniform() * rng.Uniform();
        AddPartial(drops, Frames(rng.Range(0, seconds), kRate), rng.Range(1200, 5200), a,
                   rng.Range(0.002f, 0.007f), kRate, rng.Uniform());
    }
    FoldTail(drops, out.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += drops[i];
    Normalize(out, 0.7f);
    return out;
}

std::vector<float> MakeThunder(int) {
    Rng rng(0x7d3u);
    Samples out(Frames(6.5f, kRate), 0.0f);
    // The crack: bright crackling noise that dies within a fifth of a second.
    Biquad crackHp(Kind::HighPass, 900, 0.7f, kRate);
    // The rumble: brown noise below 150 Hz, rolling in a few swells and fading out.
    Biquad rumbleLp(Kind::LowPass, 150, 0.8f, kRate), rumbleLp2(Kind::LowPass, 220, 0.7f, kRate);
    Biquad growl(Kind::BandPass, 320, 1.0f, kRate);
    std::array<std::array<float, 3>, 5> rolls{};  // start, length, level
    for (auto& r : rolls) r = {rng.Range(0.1f, 3.2f), rng.Range(0.6f, 1.8f), rng.Range(0.4f, 1.0f)};
    // The first roll is fixed so that the rumble always begins together with the crack. The four
    // random ones end by 5.0 s, well inside the buffer.
    rolls[0] = {0.02f, 1.2f, 1.0f};
    float brown = 0, fade = 1, crackEnv = 0.8f;
    // Per-sample multipliers for exponential decay, which avoid calling exp in the loop. The
    // rumble falls to about 37% after 2.2 s; the crack envelope goes from 0.8 to about 0.03 after
    // 0.2 s.
    const float fadeStep = std::exp(-1 / (2.2f * kRate)), crackStep = std::exp(-1 / (0.06f * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = rng.Bipolar();
        // A leaky sum of the noise. The 0.998 leak keeps it from drifting away: with n within ±1
        // it cannot exceed 0.05 / 0.002 = 25.
        brown = 0.998f * brown + 0.05f * n;
        float swell = 0;
        for (const auto& r : rolls) swell += r[2] * Hump(t, r[0], r[1]);
        fade *= fadeStep;
        crackEnv *= crackStep;
        // About one sample in fifty becomes a spike of up to ±4, which gives the crackle; the
        // others reuse the noise that feeds the rumble.
        const float crackle = rng.Uniform() < 0.02f ? rng.Bipolar() * 4 : n;
        const float crack = crackEnv * crackHp(crackle);
        // The constant 0.5 keeps some rumble going between rolls, when swell is zero.
        const float rumble = fade * (0.5f + swell) * (2.5f * rumbleLp2(rumbleLp(brown)) + 0.25f * growl(n));
        out[i] = crack + rumble;
    }
    FadeEdges(out, kRate, 0.5f);
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakePoliceWhistle(int) {
    Rng rng(0x9e1u);
    Samples out(Frames(1.45f, kRate), 0.0f);
    // A pea whistle: a bright tone trilled by the pea spinning in the chamber. Short blast, long blast.
    Osc tone, pea;
    Biquad breath(Kind::BandPass, 2800, 3.0f, kRate);
    OnePole jitter(8, kRate);
    Envelope shortBlast(0.012f, 0.2f, 0.02f, kRate), longBlast(0.015f, 0.9f, 0.04f, kRate);
    const std::size_t longStart = Frames(0.33f, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // An envelope advances with each call, so the long blast's must not be called before
        // longStart or its attack would be used up in silence. The short blast begins its release
        // at 0.212 s and has nearly died out by 0.33 s.
        const float env = shortBlast.Next() + (i >= longStart ? longBlast.Next() : 0.0f);
        const float wobble = jitter.Low(rng.Bipolar() * 6);
        // The same trill moves loudness (0.2 to 1.0) and pitch (±90 Hz) together, as one spinning
        // pea would. The smoothed jitter varies its rate so that it does not sound mechanical.
        const float trill = pea.Sine(27 + 4 * wobble, kRate);
        const float am = 0.6f + 0.4f * trill;
        const float hz = 2800 + 90 * trill + 20 * wobble;
        const float s = tone.Sine(hz, kRate);
        out[i] = env * (am * (s + 0.12f * s * s * s) + 0.12f * breath(rng.Bipolar()));
    }
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeCrossingBell(int) {
    // Two strikes a second on a small alarm bell, folded into a seamless one-second loop.
    Rng rng(0xbe11u);
    const float seconds = 1.0f;
    // The extra 1.5 s lets the strikes ring out in full; FoldTail then lays that ringing over the
    // start of the loop, where it would be heard on a repeat.
    Samples out(Frames(seconds + 1.5f, kRate), 0.0f);
    constexpr float kRatio[] = {1.0f, 2.76f, 5.40f, 8.93f};
    constexpr float kLevel[] = {1.0f, 0.55f, 0.3f, 0.15f};
    constexpr float kTau[] = {0.3f, 0.16f, 0.08f, 0.04f};
    for (float at : {0.0f, 0.5f}) {
        const std::size_t s = Frames(at, kRate);
        for (int k = 0; k < 4; ++k) AddPartial(out, s, 1250 * kRatio[k], kLevel[k], kTau[k], kRate);
        // This loop has no bounds check: it relies on each strike starting at least 60 samples
        // before the end of the buffer.
        for (std::size_t i = 0; i < 60; ++i)
            out[s + i] += 0.4f * rng.Bipolar() * (1 - static_cast<float>(i) / 60);
    }
    FoldTail(out, Frames(seconds, kRate));
    Normalize(out, 0.89f);
    return out;
}

// One child's voice: a glottal pulse train through three vowel formants.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kA{950, 1550, 3200}, kE{600, 2500, 3400}, kO{650, 1000, 3000}, kU{400, 950, 2900};

// Carries the oscillator's phase and the filters' state from sample to sample, so every child
// needs its own instance, called once per output sample in order.
class ChildVoice {
  public:
    ChildVoice(Vowel v)
        : f1_(Kind::BandPass, v.f1, 6, kRate),
          f2_(Kind::BandPass, v.f2, 8, kRate),
          f3_(Kind::BandPass, v.f3, 10, kRate) {}
    // Only the formants change here. The oscillator runs on, so the vowel can switch without
    // restarting the voice.
    void Retune(Vowel v) {
        f1_.Set(Kind::BandPass, v.f1, 6, kRate);
        f2_.Set(Kind::BandPass, v.f2, 8, kRate);
        f3_.Set(Kind::BandPass, v.f3, 10, kRate);
    }
    float operator()(float hz, float breath) {
        // Breath joins before the filters, so the noise takes on the colour of the vowel too.
        const float x = glottis_.Saw(hz, kRate) + breath;
        return 1.0f * f1_(x) + 0.7f * f2_(x) + 0.3f * f3_(x);
    }

  private:
    Osc glottis_;
    Biquad f1_, f2_, f3_;
};

std::vector<float> MakeCheer(int) {
    Rng rng(0xc4ee5u);
    const float seconds = 2.3f;
    Samples out(Frames(seconds, kRate), 0.0f);
    // A dozen children shouting a rising-then-falling "yeee!" / "horeee!" at slightly different times.
    constexpr Vowel kVowels[] = {kE, kA, kE, kO, kE};
    for (int c = 0; c < 12; ++c) {
        ChildVoice voice(kVowels[c % 5]);
        Osc vibrato(rng.Uniform());
        const float start = rng.Range(0.0f, 0.25f), length = rng.Range(1.1f, 1.8f);
        const float base = rng.Range(300, 470), vibHz = rng.Range(5.5f, 8.5f);
        // Capping n keeps the shout inside the buffer. The subtraction is unsigned, so start must
        // stay below the 2.3 s length; its maximum is 0.25 s.
        const std::size_t s = Frames(start, kRate), n = std::min(Frames(length, kRate), out.size() - s);
        for (std::size_t i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(n);
            // The pitch climbs to 1.35 times the base in the first quarter, then falls to 0.9
            // times. A base of 400 Hz goes to 540, passes 480 halfway and ends near 360.
            const float contour = x < 0.25f ? 1 + 0.35f * (x / 0.25f) : 1.35f - 0.45f * (x - 0.25f) / 0.75f;
            const float hz = base * contour * (1 + 0.03f * vibrato.Sine(vibHz, kRate));
            const float env = std::min(1.0f, x * 12) * std::sqrt(1 - x);
            out[s + i] += 0.3f * env * voice(hz, 0.3f * rng.Bipolar());
        }
    }
    // Hands clapping.
    Biquad clap(Kind::BandPass, 1400, 1.2f, kRate);
    // Claps get their own buffer so that one filter pass shapes them all without touching the
    // voices.
    Samples claps(out.size(), 0.0f);
    for (int i = 0; i < 30; ++i) {
        const std::size_t s = Frames(rng.Range(0.3f, 2.0f), kRate);
        const float a = rng.Range(0.3f, 0.8f);
        // By 400 samples the decay has reached about 1%, so stopping there is not heard.
        for (std::size_t k = 0; k < 400 && s + k < claps.size(); ++k)
            claps[s + k] += a * rng.Bipolar() * std::exp(-static_cast<float>(k) / 90);
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.5f * clap(claps[i]);
    FadeEdges(out, kRate, 0.05f);
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeChant(int) {
    Rng rng(0xc4a7u);
    // "Pa-rum-ba!" twice, by a handful of children slightly out of step: a seamless 2.4 s loop.
    const float beat = 0.3f, seconds = 2.4f;
    Samples out(Frames(seconds + 0.4f, kRate), 0.0f);
    struct Syllable {
        float at, note, length;
        Vowel vowel;
    };
    constexpr Syllable kPhrase[] = {{0.0f, 67, 0.22f, kA}, {0.3f, 67, 0.26f, kU}, {0.6f, 64, 0.42f, kA}};
    for (int c = 0; c < 7; ++c) {
        // Drawn once per child, so each stays late and off pitch by the same amount through both
        // phrases. Detune is a fraction of a semitone.
        const float late = rng.Range(0.0f, 0.04f), detune = rng.Range(-0.3f, 0.3f);
        ChildVoice voice(kA);
        for (int phrase = 0; phrase < 2; ++phrase) {
            for (const Syllable& syl : kPhrase) {
                voice.Retune(syl.vowel);
                // A phrase lasts four beats, so the second starts at 1.2 s. Its last syllable ends
                // by 1.2 + 0.6 + 0.04 + 0.42 = 2.26 s, inside the 2.4 s loop.
                const float start = static_cast<float>(phrase) * 4 * beat + syl.at + late;
                const std::size_t s = Frames(start, kRate), n = Frames(syl.length, kRate);
                const float hz = MidiToHz(syl.note + detune);
                float decay = 1;
                const float decayStep = std::exp(-1 / (syl.length * 0.8f * kRate));
                for (std::size_t i = 0; i < n && s + i < out.size(); ++i) {
                    const float t = static_cast<float>(i) / kRate;
                    // The 15 ms ramp avoids a click at the onset, and the decay is advanced within
                    // the same expression, once per sample.
                    const float env = std::min(1.0f, t / 0.015f) * (decay *= decayStep);
                    // The plosive at each syllable's start: a short puff of breath.
                    const float puff = t < 0.012f ? 2.0f * rng.Bipolar() : 0.2f * rng.Bipolar();
                    out[s + i] += 0.25f * env * voice(hz, puff);
                }
            }
        }
    }
    FoldTail(out, Frames(seconds, kRate));
    Normalize(out, 0.89f);
    return out;
}

}  // namespace

// The loop flag must agree with how the maker ends its buffer. The three looping makers use
// FoldTail or CrossfadeLoop and no FadeEdges, since an edge fade would be heard as a dip on every
// repeat; the one-shots do fade.
void AddWorldRecipes(std::vector<SoundRecipe>& out) {
    out.push_back({"Rain", "Rain", 0.6f, true, MakeRain});
    out.push_back({"Thunder", "Weather", 1.0f, false, MakeThunder});
    out.push_back({"Police_Peluit", "SFX", 0.85f, false, MakePoliceWhistle});
    out.push_back({std::string(kCrossingBell), "SFX", 0.7f, true, MakeCrossingBell});
    out.push_back({"Bocah_Cheer", "Crowd", 0.8f, false, MakeCheer});
    out.push_back({std::string(kChildrenChant), "Crowd", 0.6f, true, MakeChant});
}

}  // namespace audio
