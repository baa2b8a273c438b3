#pragma once
// Small sound helpers that scenes attach to objects: AudioManager plays audio items by name from
// scene controls for the whole run, PlaySoundOnStart plays an item when its object first runs.

#include <string>

#include "platform/engine.h"

class AudioManager : public engine::Component {
    BISKOTA_COMPONENT(AudioManager, engine::Component)
  public:
    static inline engine::StaticRef<AudioManager> _Instance;

    void Play(std::string id);

    void Awake() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);
};

class PlaySoundOnStart : public engine::Component {
    BISKOTA_COMPONENT(PlaySoundOnStart, engine::Component)
  public:
    std::string audioID;

    void Start() override;

    static void Expose(engine::Exposer& e);
};
