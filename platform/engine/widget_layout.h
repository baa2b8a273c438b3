#pragma once
// Where every interface object sits on the screen, in drawing order, and which control a pointer
// is over. The renderer's drawing and the input's hit test walk the canvases the same way, so what is
// drawn on top is what a click reaches. Rectangles come from RectTransform::RectIn, the one rule
// (anchors, pivot, the canvas's scale for the window size) that ScreenRect uses too.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/widgets.h"
#include "platform/engine/world.h"

namespace engine {

struct WidgetNode {
    const GameObject* object;
    Rect rect;      // screen pixels, origin bottom-left
    float alpha;    // product of the canvas groups above (and on) the object
    float scale;    // the canvas's scale factor
    bool raycasts;  // no canvas group above blocks pointer hits
    // Mirrored by a negative local scale on the object or above it (images are drawn flipped).
    bool flipX = false, flipY = false;
};

class WidgetWalker {
  public:
    // Calls `visit(const WidgetNode&)` for every active object under every root canvas, canvases by
    // sorting order, each subtree parent first, children in order. Allocation-free once warmed up.
    template <class Visit>
    void Walk(const World& world, int width, int height, Visit&& visit);

  private:
    template <class Visit>
    void Node(const GameObject& o, const Rect& parent, float scale, float alpha, bool raycasts, bool flipX,
              bool flipY, Visit& visit);
    void CollectCanvases(const World& world);
    std::vector<const Canvas*> canvases_;
    int width_ = 0, height_ = 0;
};

struct WidgetHit {
    const GameObject* object = nullptr;  // the topmost picture under the point (null: none)
    Selectable* control = nullptr;       // the control it belongs to (button, toggle, slider)
    Rect controlRect{};
};

// The topmost pointer target at `p` (screen pixels, origin bottom-left): an enabled image that is a
// raycast target, not hidden by a canvas group that blocks no raycasts. Its control is the nearest
// selectable on it or above it.
WidgetHit HitTest(WidgetWalker& walker, const World& world, int width, int height, Vec2 p);

// --- Template bodies ------------------------------------------------------------------------------

template <class Visit>
void WidgetWalker::Walk(const World& world, int width, int height, Visit&& visit) {
    width_ = width;
    height_ = height;
    CollectCanvases(world);
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const Canvas* c : canvases_)
        Node(c->go(), screen, c->ScaleFactor(width, height), 1, true, false, false, visit);
}

template <class Visit>
void WidgetWalker::Node(const GameObject& o, const Rect& parent, float scale, float alpha, bool raycasts,
                        bool flipX, bool flipY, Visit& visit) {
    if (!o.activeSelf()) return;
    WidgetNode n{
        &o, parent, alpha, scale, raycasts, flipX != (o.localScale.x < 0), flipY != (o.localScale.y < 0)};
    if (auto* canvas = o.ComponentOfKind<Canvas>(); canvas && canvas->enabled()) {
        n.rect = Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
        n.scale = canvas->ScaleFactor(width_, height_);
    } else if (auto* rt = o.ComponentOfKind<RectTransform>()) {
        n.rect = rt->RectIn(parent, scale);
    }
    if (auto* g = o.ComponentOfKind<CanvasGroup>(); g && g->enabled()) {
        n.alpha *= g->alpha;
        n.raycasts = n.raycasts && g->blocksRaycasts;
    }
    visit(n);
    for (const GameObject* child : o.children())
        Node(*child, n.rect, n.scale, n.alpha, n.raycasts, n.flipX, n.flipY, visit);
}

}  // namespace engine
