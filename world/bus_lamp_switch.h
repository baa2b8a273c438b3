#pragma once
// The player's bus lights up like a street lamp: at night and in the rain its headlights come on with
// the long beam and its lamp lenses glow; by day the player's own light setting comes back.

#include "world/street_lamp.h"

class BusElementAssistant;

class BusLampSwitch : public StreetLamp {
    BISKOTA_COMPONENT(BusLampSwitch, StreetLamp)
  public:
    BusElementAssistant* bus = nullptr;  // on the same object when not set, taken at creation
    bool lit = false;

    void Awake() override;

  protected:
    void ShowLamp(bool on) override;
};
