/*
 * Flips a group of trees between shown and hidden when the HUD's tree toggle event fires,
 * listening only while enabled; without a container nothing happens.
 */
#include "world/visibility_switches.h"

#include "hud/ui_manager.h"

void TreeContainer::OnEnable() {
    UIManager::OnTreeToggle.Add(engine::Handler<>::Bind<&TreeContainer::Toggle>(this));
}

void TreeContainer::OnDisable() {
    UIManager::OnTreeToggle.Remove(engine::Handler<>::Bind<&TreeContainer::Toggle>(this));
}

void TreeContainer::Toggle() {
    if (container) container->SetActive(!container->activeSelf());
}

void TreeContainer::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Toggle", &TreeContainer::Toggle);
}
