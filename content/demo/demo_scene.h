#pragma once
// A small built-in scene that shows the runtime at work: a bus-stop clock that counts departures
// with a repeated call, and a shuttle that drives back and forth with a routine.

#include "platform/engine.h"

namespace content {

class DemoShuttle : public engine::Component {
    BISKOTA_COMPONENT(DemoShuttle, engine::Component)
  public:
    static void Expose(engine::Exposer& e);
    float speed = 5;  // m/s
    int legs = 0;     // finished runs between the two ends
    float position = 0;
    void Start() override;
    void Update() override;
    void Reverse();

  private:
    engine::Routine Shuttle();
    float direction_ = 1;
};

class DemoClock : public engine::Component {
    BISKOTA_COMPONENT(DemoClock, engine::Component)
  public:
    static void Expose(engine::Exposer& e);
    int departures = 0;
    void Start() override;
    void Depart();
};

void BuildDemoScene(engine::World& world, engine::Scene& scene);

}  // namespace content
