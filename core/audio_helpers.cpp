/*
 * Lets scene objects play audio items by name. The first AudioManager to wake becomes the shared
 * instance and outlives scene changes; later ones destroy their own object.
 */
#include "core/audio_helpers.h"

#include "platform/audio.h"

void AudioManager::Awake() {
    if (_Instance && _Instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    _Instance = this;
    if (go().parent()) go().SetParent(nullptr);
    world().DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the surviving instance.
    if (_Instance.get() == this) _Instance = nullptr;
}

void AudioManager::Play(std::string id) {
    audio::Play(id);
}

void AudioManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Play", &AudioManager::Play);
}

void PlaySoundOnStart::Start() {
    if (!audioID.empty()) audio::PlayAt(audioID, gameObject());
}

void PlaySoundOnStart::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("audioID", &PlaySoundOnStart::audioID);
}
