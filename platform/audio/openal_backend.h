#pragma once
// Sound on OpenAL Soft: the synthesised sound bank played through a fixed pool of sources.
//
// The game app creates it once at start-up and installs it as the audio manager:
//     audio::Install(audio::MakeOpenAlBackend());
// and calls audio::Manager().Update(dt) once a frame with the frame's scaled time, after the camera
// has moved (SetListener with the active camera's pose). Without a sound card it still works, silently.

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/audio/sound_bank.h"

namespace audio {

class OpenAlBackend final : public AudioBackend {
  public:
    enum class Output {
        Device,    // the default device; when there is none, a silent stand-in (see silent())
        Loopback,  // no device: mixes only when Render() is called (tests, offline capture)
    };
    struct Options {
        Output output = Output::Device;
        int sampleRate = 44100;                 // of the loopback output
        int voices = 64;                        // sources in the pool, all made up front
        std::shared_ptr<const SoundBank> bank;  // synthesised when not given
    };

    OpenAlBackend();
    explicit OpenAlBackend(Options options);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    // An item's own loop flag makes it loop even when the options do not ask for it. A voice that
    // waits for its delay counts as playing. A voice attached to an object stops when the object
    // is destroyed. When every source is busy the oldest one-shot gives way.
    Voice Play(std::string_view item, const PlayOptions& opts) override;
    void Stop(Voice v, float fade = 0) override;
    void SetPitch(Voice v, float pitch) override;
    void SetVolume(Voice v, float volume) override;
    bool IsPlaying(Voice v) const override;
    void StopCategory(std::string_view category, float fade = 0) override;
    void MuteAll(bool mute) override;
    bool muted() const override;
    void SetListener(const engine::Vec3& pos, const engine::Quat& rot) override;
    // Advances delays and fades by `dt` seconds, moves attached voices to their objects, and frees
    // the sources of finished voices.
    void Update(float dt) override;
    bool HasItem(std::string_view item) const override;

    // True when no device was opened: the silent stand-in, a loopback output, or OpenAL failing.
    // (A device opened on OpenAL Soft's null driver, ALSOFT_DRIVERS=null, counts as a device.)
    bool silent() const;
    const std::string& deviceName() const;
    const SoundBank& bank() const;
    int voicesInUse() const;
    // Loopback output only: mixes `frames` frames of interleaved stereo floats (left, right).
    void Render(float* interleavedStereo, int frames);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace audio
