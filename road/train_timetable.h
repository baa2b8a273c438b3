#pragma once
// The timetable of a level crossing's line: sends a train through the crossing first after
// `firstTrain` seconds and then every `interval` seconds while the crossing's city is loaded.

#include "platform/engine.h"

class TrainGate;

class TrainTimetable : public engine::Component {
    BISKOTA_COMPONENT(TrainTimetable, engine::Component)
  public:
    TrainGate* gate = nullptr;
    float firstTrain = 20;  // seconds after the city wakes
    float interval = 120;   // seconds between trains

    // Sends the next train.
    void Depart();

    void OnEnable() override;
    void OnDisable() override;
    static void Expose(engine::Exposer& e);
};
