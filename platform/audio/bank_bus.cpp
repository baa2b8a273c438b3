// Sounds of the bus itself: door, air brake, air puff, engine loop, running dry, winkers, wipers.

#include "platform/audio.h"
#include "platform/audio/dsp.h"
#include "platform/audio/sound_bank.h"

namespace audio {

namespace {

using namespace dsp;
constexpr float kRate = kBankSampleRate;
using Kind = Biquad::Kind;

// A short mechanical knock: a click of noise and a couple of damped body resonances.
void AddKnock(Samples& out, float at, float bodyHz, float amplitude, Rng& rng, float clickHz = 2500) {
    const std::size_t start = Frames(at, kRate);
    Biquad click(Kind::BandPass, clickHz, 1.5f, kRate);
    const std::size_t n = Frames(0.004f, kRate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i)
        out[start + i] += amplitude * 0.8f * click(rng.Bipolar()) * (1 - static_cast<float>(i) / n);
    AddPartial(out, start, bodyHz, amplitude, 0.05f, kRate);
    AddPartial(out, start, bodyHz * 2.3f, amplitude * 0.4f, 0.02f, kRate);
}

// Compressed air escaping: band-limited noise with a fast swell and a decay.
void AddHiss(Samples& out, float at, float seconds, float lowHz, float highHz, float attack, float tau,
             float amplitude, Rng& rng) {
    Biquad hp(Kind::HighPass, lowHz, 0.7f, kRate), lp(Kind::LowPass, highHz, 0.7f, kRate);
    Biquad ring(Kind::Peak, (lowHz + highHz) * 0.4f, 2.0f, kRate, 6);
    const std::size_t start = Frames(at, kRate);
    const std::size_t n = Frames(seconds, kRate);
    Envelope envelope(attack, 0, tau, kRate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const float env = envelope.Next();
        out[start + i] += amplitude * env * ring(lp(hp(rng.Bipolar())));
    }
}

std::vector<float> MakeDoor(int) {
    Rng rng(0xd00du);
    Samples out(Frames(1.3f, kRate), 0.0f);
    AddKnock(out, 0.0f, 900, 0.3f, rng, 3500);                       // the valve
    AddHiss(out, 0.01f, 1.0f, 2200, 7000, 0.02f, 0.32f, 0.9f, rng);  // the door's air
    // The leaf sliding in its rails: low rumbling noise that rises and settles.
    Biquad slide(Kind::BandPass, 260, 1.2f, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] += 0.6f * Hump(t, 0.08f, 0.8f) * slide(rng.Bipolar());
    }
    AddKnock(out, 0.86f, 85, 0.9f, rng, 1200);  // leaf hits its stop
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeAirBrake(int) {
    Rng rng(0xb4a3u);
    Samples out(Frames(1.0f, kRate), 0.0f);
    AddKnock(out, 0.0f, 1200, 0.4f, rng, 4000);
    AddHiss(out, 0.005f, 0.99f, 1500, 9000, 0.008f, 0.2f, 1.0f, rng);
    AddHiss(out, 0.05f, 0.9f, 700, 3000, 0.05f, 0.3f, 0.35f, rng);
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeAirPuff(int) {
    Rng rng(0x5902u);
    Samples out(Frames(0.6f, kRate), 0.0f);
    AddHiss(out, 0.0f, 0.3f, 300, 2200, 0.01f, 0.07f, 0.8f, rng);
    AddKnock(out, 0.17f, 220, 0.9f, rng, 900);
    AddHiss(out, 0.18f, 0.4f, 1500, 6000, 0.005f, 0.06f, 0.3f, rng);
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

// Diesel firing pulses: `fireHz` combustion strokes a second through the block's resonances, with
// `misfire` the chance that a stroke is lost, and `strength(t)` scaling each stroke.
template <class Strength>
Samples EnginePulses(float seconds, float tailSeconds, float fireHz, float misfire, Strength strength,
                     Rng& rng, bool periodic) {
    Samples excite(Frames(seconds + tailSeconds, kRate), 0.0f);
    Samples clatter(excite.size(), 0.0f);
    // Six cylinders, each its own small difference in strength: the loop's lumpy character.
    constexpr float kCylinder[6] = {1.0f, 0.86f, 0.95f, 1.08f, 0.9f, 0.98f};
    const float period = 1 / fireHz;
    const int strokes = static_cast<int>(std::ceil(seconds * fireHz - 1e-3f));
    for (int k = 0; k < strokes; ++k) {
        const float t = static_cast<float>(k) * period;
        if (rng.Uniform() < misfire) continue;
        const float a = kCylinder[k % 6] * strength(t);
        const std::size_t at =
            periodic ? static_cast<std::size_t>(k) * Frames(period, kRate) : Frames(t, kRate);
        if (at >= excite.size()) break;
        excite[at] += a;
        const std::size_t n = Frames(0.012f, kRate);
        for (std::size_t i = 0; i < n && at + i < clatter.size(); ++i)
            clatter[at + i] += a * rng.Bipolar() * (1 - static_cast<float>(i) / n);
    }
    Biquad block(Kind::BandPass, 95, 2.5f, kRate), head(Kind::BandPass, 410, 3.5f, kRate);
    Biquad intake(Kind::LowPass, 60, 0.8f, kRate), clatterBand(Kind::BandPass, 2300, 1.0f, kRate);
    Samples out(excite.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x = excite[i] * 40;
        out[i] = 1.0f * block(x) + 0.45f * head(x) + 1.2f * intake(x) + 0.25f * clatterBand(clatter[i]);
    }
    return out;
}

std::vector<float> MakeEngineLoop(int) {
    Rng rng(0xe9913u);
    // A whole number of engine cycles (6 strokes) fits in one second at this speed: seamless loop.
    const float fireHz = kEngineLoopRpm / 60.0f * 3.0f;
    Samples out = EnginePulses(
        1.0f, 0.3f, fireHz, 0, [](float) { return 1.0f; }, rng, true);
    FoldTail(out, Frames(1.0f, kRate));
    Normalize(out, 0.89f);
    return out;
}

std::vector<float> MakeEmptyFuel(int) {
    Rng rng(0xf0e1u);
    // The engine coughing: three bursts of strokes, weaker and sparser each time, then the warning chime.
    auto strength = [](float t) {
        const float burst = Hump(t, 0.0f, 0.32f) + 0.7f * Hump(t, 0.45f, 0.26f) + 0.45f * Hump(t, 0.9f, 0.2f);
        return burst;
    };
    Samples out = EnginePulses(1.2f, 0.6f, 30, 0.3f, strength, rng, false);
    Normalize(out, 0.6f);
    for (float at : {1.2f, 1.42f}) {
        const std::size_t s = Frames(at, kRate);
        AddPartial(out, s, 880, 0.35f, 0.09f, kRate);
        AddPartial(out, s, 1760, 0.1f, 0.05f, kRate);
    }
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

// The flasher relay: a tick on (variant 0) and a lower tock off (variant 1).
std::vector<float> MakeWinker(int variant) {
    Rng rng(0x5e1u + static_cast<std::uint32_t>(variant));
    Samples out(Frames(0.08f, kRate), 0.0f);
    const float body = variant == 0 ? 1850.0f : 1150.0f;
    AddKnock(out, 0.0f, body, 0.8f, rng, variant == 0 ? 4200.0f : 2600.0f);
    AddPartial(out, 0, variant == 0 ? 420.0f : 260.0f, 0.3f, 0.012f, kRate);
    FadeEdges(out, kRate, 0.001f);
    Normalize(out, 0.89f);
    return out;
}

// A wiper blade crossing the glass: rubber swish swept up (variant 0) or down (variant 1), with
// stick-slip squeaks and the motor's whine.
std::vector<float> MakeWiper(int variant) {
    Rng rng(0x3199u + static_cast<std::uint32_t>(variant));
    const float seconds = 0.55f;
    Samples out(Frames(seconds + 0.05f, kRate), 0.0f);
    Svf swish;
    Osc squeak, motor;
    Biquad motorLp(Kind::LowPass, 600, 0.7f, kRate);
    float stick = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = t / seconds;
        const float centre = variant == 0 ? 700 + 900 * x : 1600 - 950 * x;
        const float hump = Hump(t, 0.0f, seconds);
        const float env = hump * std::sqrt(hump);
        if (rng.Uniform() < 60 / kRate) stick = 1;
        stick *= 0.9985f;
        const float band = swish(rng.Bipolar(), centre, 2.0f, kRate).band;
        const float sq = squeak.Sine(2100 + 150 * rng.Bipolar(), kRate) * stick * 0.15f;
        const float whine = motorLp(motor.Saw(140, kRate)) * 0.06f;
        out[i] = env * (band + sq + whine);
    }
    AddKnock(out, seconds - 0.01f, 320, 0.15f, rng, 1500);
    FadeEdges(out, kRate);
    Normalize(out, 0.89f);
    return out;
}

}  // namespace

void AddBusRecipes(std::vector<SoundRecipe>& out) {
    out.push_back({"Bus_Door", "SFX", 0.8f, false, MakeDoor});
    out.push_back({"Bus_Brake", "SFX", 0.8f, false, MakeAirBrake});
    out.push_back({"Spok2", "SFX", 0.7f, false, MakeAirPuff});
    out.push_back({std::string(kEngineLoop), "Engine", 0.6f, true, MakeEngineLoop});
    out.push_back({"Empty_Fuel", "SFX", 0.8f, false, MakeEmptyFuel});
    out.push_back({"Winker_1", "SFX", 0.5f, false, MakeWinker, 0});
    out.push_back({"Winker_2", "SFX", 0.5f, false, MakeWinker, 1});
    out.push_back({"Wiper_Up", "SFX", 0.45f, false, MakeWiper, 0});
    out.push_back({"Wiper_Down", "SFX", 0.45f, false, MakeWiper, 1});
}

}  // namespace audio
