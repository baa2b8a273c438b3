#pragma once
// The game window's autopilot demo: once the start city has loaded, the route autopilot drives trip
// after trip there (stopping at the stops, ending each trip at a terminal and closing its result);
// the first key pressed hands the bus back to the player.

#include <string>

#include "platform/engine.h"

namespace content::autopilot {
class TripDriver;
}

namespace game {

class AutopilotDemo {
  public:
    explicit AutopilotDemo(std::string city) : city_(std::move(city)) {}
    // Starts the trips once the city and the bus are there; call every frame.
    void Update(engine::World& world);
    // A key was pressed: the player takes over.
    void Stop();
    bool driving() const { return trip_.get() != nullptr && !stopped_; }

  private:
    std::string city_;
    engine::Ref<content::autopilot::TripDriver> trip_;
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace game
