/*
 * Keeps a component's enabled flag and life token, and tells the world about a flag change only
 * when it alters whether the component runs.
 */
#include "platform/engine/component.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

Component::Component() : life_(std::make_shared<LifeToken>()) {}

Component::~Component() {
    life_->alive = false;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !pendingDestroy_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // On an inactive or unattached object only the flag changes, and the world is not told.
    if (!object_ || !object_->activeInHierarchy() || pendingDestroy_) return;
    if (e)
        world().ActivateComponent(this);
    else
        world().DeactivateComponent(this);
}

bool Component::Call(std::string_view op, const Value& arg) {
    const OpEntry* e = Info().FindOp(op);
    if (!e) return false;
    return e->call(*this, arg);
}

}  // namespace engine
