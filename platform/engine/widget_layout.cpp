/*
 * Puts the root canvases in drawing order and finds the picture and control under a point. HitTest
 * goes through WidgetWalker::Walk, which refills the walker's canvas list by CollectCanvases on
 * every call. Because that list is shared state, a visitor must not start another walk on the same
 * walker.
 */
#include "platform/engine/widget_layout.h"

#include <algorithm>

namespace engine {

// A canvas with another one anywhere above it is left out, since Walk reaches it inside its root's
// subtree and would otherwise visit it twice.
void WidgetWalker::CollectCanvases(const World& world) {
    canvases_.clear();
    for (Component* c : world.liveOfKind(ComponentKind::Canvas)) {
        if (!c) continue;
        auto* canvas = static_cast<const Canvas*>(c);
        bool nested = false;
        for (const GameObject* p = canvas->go().parent(); p && !nested; p = p->parent())
            nested = p->ComponentOfKind<Canvas>() != nullptr;
        if (!nested) canvases_.push_back(canvas);
    }
    // Insertion sort: keeps equal orders in creation order without the buffer std::stable_sort takes.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
}

WidgetHit HitTest(WidgetWalker& walker, const World& world, int width, int height, Vec2 p) {
    WidgetHit hit;
    walker.Walk(world, width, height, [&](const WidgetNode& n) {
        if (!n.raycasts) return;
        const auto* img = n.object->ComponentOfKind<Image>();
        if (!img || !img->enabled() || !img->raycastTarget || !n.rect.Contains(p)) return;
        hit.object = n.object;  // later nodes are drawn on top
    });
    if (!hit.object) return hit;
    // Climbs from the picture to its parents, so an icon inside a button resolves to the button.
    // Disabled controls are passed over, but one that is merely not interactable is still
    // returned.
    for (const GameObject* o = hit.object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const bool selectable =
                c->kind() == ComponentKind::Selectable || c->kind() == ComponentKind::Slider;
            auto* s = selectable ? static_cast<Selectable*>(c.get()) : nullptr;
            if (s && s->enabled()) {
                hit.control = s;
                break;
            }
        }
        if (hit.control) {
            // The control's own rectangle (sliders map the pointer across it).
            const GameObject* target = &hit.control->go();
            walker.Walk(world, width, height, [&](const WidgetNode& n) {
                if (n.object == target) hit.controlRect = n.rect;
            });
            break;
        }
    }
    return hit;
}

}  // namespace engine
