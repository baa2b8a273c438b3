#pragma once
// An AI vehicle that answers the player's Parumba horn with a horn tune of its own a second later.

#include <string>
#include <vector>

#include "platform/engine.h"

class AudioSource;

class AIParumba : public engine::Component {
    BISKOTA_COMPONENT(AIParumba, engine::Component)
  public:
    AudioSource* audio = nullptr;      // the vehicle's horn speaker
    std::vector<std::string> parumba;  // the tunes (audio items) it may answer with

    // True: listen to the player's Parumba horn; false: stop listening.
    void CanParumba(bool b);

    void OnDestroy() override;

    // The tune of the last answer, for tests and the console.
    const std::string& lastTune() const { return lastTune_; }

    static void Expose(engine::Exposer& e);

  private:
    void Parumba();
    engine::Routine ParumbaHorn();
    std::string lastTune_;
    bool listening_ = false;
};
