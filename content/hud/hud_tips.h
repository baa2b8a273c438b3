#pragma once
// Driving tips, in English and Indonesian (same tips, same order), and the tip line of the option
// panel: each time the panel is opened it shows another tip.

#include <string>
#include <vector>

#include "platform/engine.h"

class TipsManager;

namespace content::hud {

const std::vector<std::string>& TipsEnglish();
const std::vector<std::string>& TipsIndonesian();

// Puts a TipsManager with both tip lists on `owner`, showing its tips in a line under `parent`.
TipsManager* AddTips(engine::World& world, engine::GameObject* owner, engine::GameObject* parent);

}  // namespace content::hud
