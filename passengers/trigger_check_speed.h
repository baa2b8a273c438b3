#pragma once
// A trigger volume that decides when the player's bus counts as stopped inside it: from the moment
// the bus (a collider tagged "Player") enters, its gear is tested every `checkIteration` seconds
// until the first test that finds it not above `speedThreshold`. The base of the bus stop, the
// terminal and the fuel station; on its own it just raises `OnBusStop`.

#include "platform/engine.h"

class TriggerCheckSpeed : public engine::Component {
    BISKOTA_COMPONENT(TriggerCheckSpeed, engine::Component)
  public:
    engine::SceneEvent OnBusStop{"TriggerCheckSpeed.OnBusStop"};    // the bus has stopped here
    engine::SceneEvent OnBusDrive{"TriggerCheckSpeed.OnBusDrive"};  // a test found the bus still moving
    float speedThreshold = 0;     // the bus counts as stopped while its gear index is not above this
    float checkIteration = 0.5f;  // s between two tests while the bus moves inside

    bool isInside() const { return isInside_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Tests the bus's gear once; schedules the next test while the bus is inside and moving.
    virtual void CheckBusSpeed();
    // The bus counts as stopped: raises OnBusStop.
    virtual void SpeedBelowThreshold();

    // A stop or terminal that goes takes its event back from the bus.
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);

  protected:
    // Hands the bus this volume's OnBusStop as its door-open event and shows the door button.
    void OfferDoor();
    bool isInside_ = false;

  private:
    void CheckBusSpeedOp() { CheckBusSpeed(); }
};
