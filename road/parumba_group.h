#pragma once
// A group of roadside children who call for the bus's musical horn: they chant while the player's
// bus is near, and when a Parumba horn sounds meanwhile they cheer and the bus scores one audience.
// A group scores at most once per activation of its object.

#include "platform/engine.h"
#include "traffic/player_detector.h"

class AudioSource;

class ParumbaGroup : public PlayerDetector {
    BISKOTA_COMPONENT(ParumbaGroup, PlayerDetector)
  public:
    bool isActive = false;         // chanting and listening
    bool giveBonus = false;        // cheered and scored already
    AudioSource* audio = nullptr;  // the chant, played while active

    // The player approaching: chant and listen.
    void Activate();
    // The player leaving: stop chanting.
    void Boo();
    // Handler of the bus's Parumba horn.
    void HearParumba();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Expose(engine::Exposer& e);

  private:
    void StopChant();
};
