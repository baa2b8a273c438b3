// Interface sounds: the button blip, the camera shutter, money coming in and going out.

#include "platform/audio/dsp.h"
#include "platform/audio/sound_bank.h"

namespace audio {

namespace {

using namespace dsp;
constexpr float kRate = kBankSampleRate;
using Kind = Biquad::Kind;

// A struck piece of metal: inharmonic partials, the higher ones dying first.
void AddChime(Samples& out, float at, float hz, float amplitude, float tau) {
    // The ratios are not whole numbers, which is what makes the sum sound like metal rather than a
    // plucked string. For hz = 2093 the partials land near 2093, 5044, 8079 and 11239 Hz, and
    // dividing tau by 1 + k makes the fourth decay four times as fast as the first.
    constexpr float kRatio[] = {1.0f, 2.41f, 3.86f, 5.37f};
    constexpr float kLevel[] = {1.0f, 0.5f, 0.3f, 0.15f};
    const std::size_t s = Frames(at, kRate);
    for (int k = 0; k < 4; ++k)
        AddPartial(out, s, hz * kRatio[k], amplitude * kLevel[k], tau / static_cast<float>(1 + k), kRate,
                   0.13f * static_cast<float>(k));
}

// Adds a high-passed noise burst that ramps linearly to nothing, plus a brief tone at 1.3 times
// the cutoff to give the tick a pitch. It mixes into what `out` already holds, and noise past the
// end of the buffer is dropped.
void AddClick(Samples& out, float at, float hz, float amplitude, Rng& rng, float seconds = 0.003f) {
    const std::size_t s = Frames(at, kRate);
    Biquad hp(Kind::HighPass, hz, 0.8f, kRate);
    const std::size_t n = Frames(seconds, kRate);
    for (std::size_t i = 0; i < n && s + i < out.size(); ++i)
        out[s + i] += amplitude * hp(rng.Bipolar()) * (1 - static_cast<float>(i) / static_cast<float>(n));
    AddPartial(out, s, hz * 1.3f, amplitude * 0.5f, 0.004f, kRate);
}

std::vector<float> MakeButton(int) {
    Rng rng(0xb077u);
    Samples out(Frames(0.14f, kRate), 0.0f);
    Osc tone, overtone;
    Envelope envelope(0.002f, 0.02f, 0.03f, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch glides from 1000 to 1500 Hz over the first 40 ms and then holds; at 20 ms it
        // is 1250 Hz. The overtone takes twice the same value, so it stays an octave above
        // throughout.
        const float hz = 1000 + 500 * std::min(1.0f, t / 0.04f);
        const float env = envelope.Next();
        out[i] = env * (tone.Sine(hz, kRate) + 0.2f * overtone.Sine(2 * hz, kRate));
    }
    // The click has to come after the loop, which assigns samples instead of adding to them and
    // would erase it.
    AddClick(out, 0, 3000, 0.3f, rng, 0.0015f);
    FadeEdges(out, kRate, 0.001f);
    // Normalising comes last because the level depends on every layer and on the edge fades.
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeCameraClick(int) {
    Rng rng(0xca3e4au);
    Samples out(Frames(0.25f, kRate), 0.0f);
    AddClick(out, 0.0f, 2600, 1.0f, rng);
    // The mirror and the shutter blades moving between the two clicks.
    Biquad whir(Kind::BandPass, 1500, 2.0f, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The whir spans 15 to 95 ms, so it is still dying away when the second click lands at 90
        // ms. It is added, not assigned, to keep the first click.
        out[i] += 0.25f * Hump(t, 0.015f, 0.08f) * whir(rng.Bipolar());
    }
    AddClick(out, 0.09f, 2000, 0.8f, rng, 0.004f);
    FadeEdges(out, kRate, 0.001f);
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeGetMoney(int) {
    Rng rng(0x9e7u);
    Samples out(Frames(0.8f, kRate), 0.0f);
    // Two coins ringing, the second a third above, then a little sparkle.
    AddChime(out, 0.0f, 2093, 0.7f, 0.22f);
    AddChime(out, 0.085f, 2637, 1.0f, 0.3f);
    // The sparkles start at 0.45 s at the latest, leaving at least 0.35 s of buffer for a 0.08 s
    // decay.
    for (int i = 0; i < 6; ++i) AddChime(out, rng.Range(0.15f, 0.45f), rng.Range(3000, 5200), 0.12f, 0.08f);
    FadeEdges(out, kRate, 0.001f);
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeUseMoney(int) {
    Rng rng(0x05e3u);
    Samples out(Frames(0.95f, kRate), 0.0f);
    // The till's keys and drawer, then its bell, then the coins rattling in the tray.
    for (float at : {0.0f, 0.025f, 0.05f}) AddClick(out, at, 900, 0.6f, rng, 0.006f);
    Biquad drawer(Kind::LowPass, 700, 0.7f, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] += 0.5f * Hump(t, 0.05f, 0.25f) * drawer(rng.Bipolar());
    }
    // Both chimes start at the same instant, so they are heard as one bell with two pitches about
    // a fourth apart.
    AddChime(out, 0.12f, 1568, 0.9f, 0.45f);
    AddChime(out, 0.12f, 2093, 0.5f, 0.35f);
    for (int i = 0; i < 9; ++i) AddChime(out, rng.Range(0.25f, 0.6f), rng.Range(1800, 3200), 0.1f, 0.05f);
    FadeEdges(out, kRate, 0.001f);
    Normalize(out, 0.89f);
    return out;
}

}  // namespace

// Registers the maker functions without running them, so nothing is synthesised by this call.
void AddInterfaceRecipes(std::vector<SoundRecipe>& out) {
    out.push_back({"Button_OK", "UI", 0.6f, false, MakeButton});
    out.push_back({"Camera_Click", "UI", 0.7f, false, MakeCameraClick});
    out.push_back({"Get_Money", "UI", 0.7f, false, MakeGetMoney});
    out.push_back({"Use_Money", "UI", 0.7f, false, MakeUseMoney});
}

}  // namespace audio
