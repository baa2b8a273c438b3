#pragma once
// The HUD's panels: the option (pause) panel and the four trip dialogs, all hidden at start.

#include "platform/engine.h"

class UIManager;

namespace content::hud {

void BuildOptionPanel(engine::World& world, engine::GameObject* root, UIManager* ui);
void BuildTripDialogs(engine::World& world, engine::GameObject* root, UIManager* ui);

}  // namespace content::hud
