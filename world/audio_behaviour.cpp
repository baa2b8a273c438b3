/*
 * Sets the source's volume from the saved mute setting at start, and from the HUD's mute event
 * while enabled.
 */
#include "world/audio_behaviour.h"

#include "core/audio_source.h"
#include "core/easy_save_manager.h"
#include "hud/ui_manager.h"

void AudioBehaviour::Awake() {
    if (!source) source = go().GetComponent<AudioSource>();
}

void AudioBehaviour::Start() {
    Mute(EasySaveManager::Mute());
}

void AudioBehaviour::OnEnable() {
    UIManager::OnMute.Add(engine::Handler<bool>::Bind<&AudioBehaviour::Mute>(this));
}

void AudioBehaviour::OnDisable() {
    // Undoes OnEnable's subscription, so the static event holds no handler for a disabled object.
    UIManager::OnMute.Remove(engine::Handler<bool>::Bind<&AudioBehaviour::Mute>(this));
}

void AudioBehaviour::Mute(bool b) {
    if (source) source->SetVolume(b ? 0.0f : 1.0f);
}

void AudioBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Mute", &AudioBehaviour::Mute);
}
