#pragma once
// A street lamp: on near the end of dusk, off at the start of dawn, and on while it rains.

#include "platform/engine.h"

class StreetLamp : public engine::Component {
    BISKOTA_COMPONENT(StreetLamp, engine::Component)
  public:
    engine::GameObject* lamp = nullptr;  // the part switched on and off

    // Handler of the clock's "almost" event: on unless it is night (the end of dusk), off at night
    // (the start of dawn).
    void ToggleLight();
    // Handler of day, night, rain and sun: on at night or while it rains.
    void SetLight();

    void OnEnable() override;
    void OnDisable() override;

    static void Expose(engine::Exposer& e);

  protected:
    // Shows or hides what this lamp lights.
    virtual void ShowLamp(bool on);
};
