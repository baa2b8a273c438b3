#pragma once
// The tutorial's triggers on a city's facility volumes: the player's bus entering one starts that
// lesson of the driving scene's tutorial (once per driving scene).

#include "platform/engine.h"

class TutorialManager;

namespace content::city {

using Lesson = void (TutorialManager::*)();
void AddLessonTrigger(engine::GameObject* volume, Lesson lesson);

}  // namespace content::city
