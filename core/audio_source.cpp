/*
 * Plays one audio item at a time through a voice handle, empty while nothing was started. Enabling
 * may start it and disabling stops it.
 */
#include "core/audio_source.h"

void AudioSource::Play() {
    // Stopping comes before the check, so playing with an empty clip still silences the old voice.
    Stop();
    if (clip.empty()) return;
    audio::PlayOptions o;
    o.volume = volume;
    o.loop = loop;
    o.attachTo = gameObject();
    voice_ = audio::Manager().Play(clip, o);
}

void AudioSource::Stop() {
    if (voice_) audio::Manager().Stop(voice_, 0.2f);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    return voice_ && audio::Manager().IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
    // Stored even when silent, so the next Play uses it.
    volume = v;
    if (voice_) audio::Manager().SetVolume(voice_, v);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Play", &AudioSource::Play);
    e.Op("Stop", &AudioSource::Stop);
    e.Op("SetVolume", &AudioSource::SetVolume);
    e.Field("clip", &AudioSource::clip);
    e.Field("volume", &AudioSource::volume, false);
}
