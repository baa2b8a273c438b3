#pragma once
// The driving scene's tutorial: its manager and the overlay that dims the screen under a lesson's
// panel, with the brake (and for reversing the gear lever) lifted above it.

#include "platform/engine.h"

class TutorialManager;

namespace content::hud {

inline constexpr const char* kTutorialOverlay = "Tutorial";

// Builds the overlay under the HUD root (the last child, above the controls) and the manager.
TutorialManager* BuildTutorial(engine::World& world, engine::GameObject* hudRoot);

}  // namespace content::hud
