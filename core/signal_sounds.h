#pragma once
// The clicks of the winker relay and the swish of the wipers, played at the moments their
// animations name.

#include "platform/engine.h"

// On a winker lamp: the blink animation's events.
class SeinSound : public engine::Component {
    BISKOTA_COMPONENT(SeinSound, engine::Component)
  public:
    void Winker1();  // "Winker_1"
    void Winker2();  // "Winker_2"
    static void Expose(engine::Exposer& e);
};

// On the wipers: the sweep's events, heard only from the cab.
class WiperSound : public engine::Component {
    BISKOTA_COMPONENT(WiperSound, engine::Component)
  public:
    void WiperUp();    // "Wiper_Up"
    void WiperDown();  // "Wiper_Down"
    static void Expose(engine::Exposer& e);
};
