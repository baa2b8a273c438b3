/*
 * Stores the city name as given; a new choice replaces the earlier one.
 */
#include "frontend/start_city_choice.h"

void StartCityChoice::ChooseCity(std::string city) {
    engine::Settings().SetString(kStartCityKey, city);
}

void StartCityChoice::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("ChooseCity", &StartCityChoice::ChooseCity);
}
