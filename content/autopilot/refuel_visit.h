#pragma once
// Refuelling at a fuel station as a player does it: standing on the forecourt, a press of the engine
// button switches the engine off, which opens the station's refuel dialog; the slider goes up to a
// full tank (or to as much as the wallet pays for at the station's price), the buy button pays, and
// once the tank has filled another press starts the engine again.

#include <string>

#include "platform/vehicle.h"

namespace content::autopilot {

class RefuelVisit {
  public:
    enum class Step { Settling, Dialog, Buying, Filling, Starting, Done };

    void Begin();
    // One physics step of the visit; true once the bus may drive on.
    bool Run(vehicle::CarController& car, float dt);

    Step step() const { return step_; }
    bool bought() const { return bought_; }
    int paid() const { return paid_; }                 // money the purchase took
    float litres() const { return litres_; }           // as the dialog reckoned them
    const std::string& note() const { return note_; }  // why nothing was bought

  private:
    void Next(Step s);

    Step step_ = Step::Done;
    float time_ = 0;  // s in this step
    int moneyBefore_ = 0;
    bool bought_ = false;
    int paid_ = 0;
    float litres_ = 0;
    std::string note_;
};

}  // namespace content::autopilot
