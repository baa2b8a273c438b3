/*
 * Computes child rectangles, gathers the root canvases and finds what a point hits. The hit test
 * uses the same walk as drawing, so a later node replaces an earlier hit. From the hit object it
 * climbs the parents to the nearest enabled control.
 */
#include "render/hud_layout.h"

#include <algorithm>

namespace render {

// On x, with a parent 1000 wide at 0, both anchors and pivot 0.5, sizeDelta 200, position 50 and
// scale 2: w is 400, the pivot lands at 500 + 100 = 600 and the left edge at 400.
engine::Rect ChildRect(const engine::RectTransform& rt, const engine::Rect& parent, float scale) {
    const float ax0 = parent.x + parent.width * rt.anchorMin.x,
                ax1 = parent.x + parent.width * rt.anchorMax.x;
    const float ay0 = parent.y + parent.height * rt.anchorMin.y,
                ay1 = parent.y + parent.height * rt.anchorMax.y;
    const float w = (ax1 - ax0) + rt.sizeDelta.x * scale;
    const float h = (ay1 - ay0) + rt.sizeDelta.y * scale;
    const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * scale;
    const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * scale;
    return engine::Rect{px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
}

void HudWalker::CollectCanvases(const engine::World& world) {
    canvases_.clear();
    for (engine::Component* c : world.liveComponents()) {
        auto* canvas = dynamic_cast<engine::Canvas*>(c);
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        bool nested = false;
        // A canvas below another one is reached through its parent's subtree; listing it too would
        // visit it twice.
        for (const engine::GameObject* p = canvas->go().parent(); p && !nested; p = p->parent())
            nested = p->GetComponent<engine::Canvas>() != nullptr;
        if (!nested) canvases_.push_back(canvas);
    }
    // Insertion sort: keeps equal orders in creation order without the buffer std::stable_sort takes.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
}

HudHit HitTest(HudWalker& walker, const engine::World& world, int width, int height, engine::Vec2 p) {
    HudHit hit;
    walker.Walk(world, width, height, [&](const HudNode& n) {
        if (!n.raycasts) return;
        const auto* img = n.object->GetComponent<engine::Image>();
        if (!img || !img->enabled() || !img->raycastTarget || !n.rect.Contains(p)) return;
        hit.object = n.object;  // later nodes are drawn on top
    });
    if (!hit.object) return hit;
    for (const engine::GameObject* o = hit.object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* s = dynamic_cast<engine::Selectable*>(c.get());
            if (s && s->enabled()) {
                hit.control = s;
                break;
            }
        }
        if (hit.control) {
            // The control's own rectangle (sliders map the pointer across it).
            const engine::GameObject* target = &hit.control->go();
            // The control may be an ancestor of the hit picture, and its rectangle was not kept
            // during the first walk, so a second walk finds it.
            walker.Walk(world, width, height, [&](const HudNode& n) {
                if (n.object == target) hit.controlRect = n.rect;
            });
            break;
        }
    }
    return hit;
}

}  // namespace render
