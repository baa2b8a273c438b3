/*
 * Logs every body that enters and raises OnTrigger on an exact tag match; nothing latches, so
 * re-entry raises it again.
 */
#include "presentation/tutorial_trigger.h"

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& body = other.go();
    engine::log::Info("{} {}", body.name, body.tag);
    if (body.tag == triggerTag) OnTrigger.InvokeFrom(&go());
}

void TutorialTrigger::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("triggerTag", &TutorialTrigger::triggerTag);
}
