#pragma once
// A plain audio source on a scene object: one audio item played at the object (and following it),
// with its own volume.

#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

class AudioSource : public engine::Component {
    BISKOTA_COMPONENT(AudioSource, engine::Component)
  public:
    std::string clip;  // the audio item
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;  // starts when enabled

    // Plays `clip` from the start (a playing one stops first).
    void Play();
    void Stop();
    bool isPlaying() const;
    void SetVolume(float v);

    void OnEnable() override;
    void OnDisable() override;

    static void Expose(engine::Exposer& e);

  private:
    audio::Voice voice_;
};
