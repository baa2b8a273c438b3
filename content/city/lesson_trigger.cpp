#include "content/city/lesson_trigger.h"

#include "presentation/tutorial_manager.h"
#include "presentation/tutorial_trigger.h"

namespace content::city {

void AddLessonTrigger(engine::GameObject* volume, Lesson lesson) {
    auto* trigger = volume->AddComponent<TutorialTrigger>();
    trigger->triggerTag = "Player";
    // The tutorial lives in the driving scene, the volume in the city's.
    trigger->OnTrigger.AddBound([lesson] {
        if (TutorialManager* t = TutorialManager::Instance) (t->*lesson)();
    });
}

}  // namespace content::city
