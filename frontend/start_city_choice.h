#pragma once
// The lobby's start-city choice: stores the chosen city under "StartCity" for the map loader.

#include <string>

#include "platform/engine.h"

class StartCityChoice : public engine::Component {
    BISKOTA_COMPONENT(StartCityChoice, engine::Component)
  public:
    static constexpr const char* kStartCityKey = "StartCity";
    void ChooseCity(std::string city);
    static void Expose(engine::Exposer& e);
};
