#pragma once
// Objects named by path for the console: "Canvas/Dashboard/DoorButton" walks from a root object down
// through children by name, so that objects sharing a name are reachable; a plain name finds the
// first object of that name (an active one before an inactive one).

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace sim {

// The object a name or path stands for; null when none matches.
engine::GameObject* FindObject(const engine::World& world, std::string_view nameOrPath);
// The path of an object from its root ("DrivingHUD/Dashboard/GearButton").
std::string PathOf(const engine::GameObject& obj);
// A pattern with * ? or [ is a glob over the whole text; any other pattern matches a part of it (the
// empty one everything).
bool PatternMatches(const std::string& text, const std::string& pattern);

}  // namespace sim
