#pragma once
// Mutes or unmutes one plain audio source by the sound setting: the saved one at its first frame,
// then the HUD's mute choice.

#include "platform/engine.h"

class AudioSource;

class AudioBehaviour : public engine::Component {
    BISKOTA_COMPONENT(AudioBehaviour, engine::Component)
  public:
    AudioSource* source = nullptr;  // on the own object, found at creation

    // Volume 0 when muted, 1 otherwise.
    void Mute(bool b);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Expose(engine::Exposer& e);
};
