#pragma once
// The rating prompt's popup on the driving HUD, with its three answers, and the rate manager that
// keeps them. The popup starts hidden.

#include "platform/engine.h"

class RateManager;

namespace content::hud {

inline constexpr const char* kRatePopup = "RatePopup";

RateManager* BuildRatePopup(engine::World& world, engine::GameObject* hudRoot);

}  // namespace content::hud
