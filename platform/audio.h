#pragma once
// The audio seam: play an audio item by name (with volume, delay, or attached to an object), stop a
// category with a fade, mute all sound. Items are synthesised into the sound bank at start-up.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/types.h"

namespace audio {

// Identifies one playing sound, to stop it or change its pitch (engine loop).
struct Voice {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The sound bank's numbered families: "Klakson-1" ... "Klakson-<kKlaksonCount>" (category "Klakson",
// each a different horn) and "Parumba-1" ... "Parumba-<kParumbaCount>" (category "Parumba", each a
// different tune). The garage offers this many of each.
inline constexpr int kKlaksonCount = 6;
inline constexpr int kParumbaCount = 8;

// Items that scene data names (audio sources of the crossing, the children, the bus's engine).
// They loop by nature: playing them loops unless stopped.
inline constexpr std::string_view kEngineLoop = "Engine_Loop";  // category "Engine"
inline constexpr float kEngineLoopRpm = 720;  // the loop's own speed: pitch = rpm / kEngineLoopRpm
inline constexpr std::string_view kCrossingBell = "Crossing_Bell";  // category "SFX"
inline constexpr std::string_view kChildrenChant = "Bocah_Chant";   // category "Crowd"
// Other categories: "UI" (buttons, money, camera), "Rain" (the rain loop alone, so the weather can
// stop it by category), "Weather" (thunder), "Crowd" (cheering), "SFX" (the rest).

struct PlayOptions {
    float volume = 1;
    float delay = 0;  // seconds of scaled game time
    float pitch = 1;
    bool loop = false;
    engine::GameObject* attachTo = nullptr;  // follows the object's position (3D)
    std::string category;                    // empty: the item's own category
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Plays an item of the sound bank; unknown names log one line and return an empty voice.
    virtual Voice Play(std::string_view item, const PlayOptions& opts) = 0;
    virtual void Stop(Voice v, float fade = 0) = 0;
    virtual void SetPitch(Voice v, float pitch) = 0;
    virtual void SetVolume(Voice v, float volume) = 0;
    virtual bool IsPlaying(Voice v) const = 0;
    // Stops every sound of a category ("Klakson", "Parumba", "Music", "SFX", ...) with a fade.
    virtual void StopCategory(std::string_view category, float fade = 0) = 0;
    virtual void MuteAll(bool mute) = 0;
    virtual bool muted() const = 0;
    // Listener pose (the active camera), and per-frame work (3D positions, fades, delays).
    virtual void SetListener(const engine::Vec3& pos, const engine::Quat& rot) = 0;
    virtual void Update(float dt) = 0;
    virtual bool HasItem(std::string_view item) const = 0;
};

// What a recording backend saw; tests and the console read it.
struct PlayedSound {
    std::string item;
    PlayOptions opts;
};

class RecordingBackend : public AudioBackend {
  public:
    Voice Play(std::string_view item, const PlayOptions& opts) override;
    void Stop(Voice v, float fade) override;
    void SetPitch(Voice, float) override {}
    void SetVolume(Voice, float) override {}
    bool IsPlaying(Voice v) const override;
    void StopCategory(std::string_view category, float fade) override;
    void MuteAll(bool mute) override { muted_ = mute; }
    bool muted() const override { return muted_; }
    void SetListener(const engine::Vec3&, const engine::Quat&) override {}
    void Update(float) override {}
    bool HasItem(std::string_view) const override { return true; }

    std::vector<PlayedSound> played;
    std::vector<std::string> stoppedCategories;
    std::vector<std::uint64_t> playing;

  private:
    bool muted_ = false;
    std::uint64_t next_ = 1;
};

// The sound backend of the desktop game: OpenAL Soft playing the sound bank synthesised here and
// now (platform/audio/openal_backend.h). Opens the default sound device; with no sound card it falls
// back to a silent device, so it never fails. The app installs it: Install(MakeOpenAlBackend()), and
// calls Manager().SetListener(camera pose) and Manager().Update(scaled frame time) every frame.
std::unique_ptr<AudioBackend> MakeOpenAlBackend();

// The process-wide audio manager. Until one is installed a recording backend is used.
AudioBackend& Manager();
void Install(std::unique_ptr<AudioBackend> backend);

// Shorthands used by game code.
inline Voice Play(std::string_view item, float volume = 1, float delay = 0) {
    PlayOptions o;
    o.volume = volume;
    o.delay = delay;
    return Manager().Play(item, o);
}
inline Voice PlayAt(std::string_view item, engine::GameObject* attachTo, float volume = 1) {
    PlayOptions o;
    o.volume = volume;
    o.attachTo = attachTo;
    return Manager().Play(item, o);
}
inline void StopCategory(std::string_view category, float fade = 0) {
    Manager().StopCategory(category, fade);
}
inline void MuteAll(bool mute) {
    Manager().MuteAll(mute);
}

}  // namespace audio
