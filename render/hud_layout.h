#pragma once
// Where every interface object sits on the screen, in drawing order, and which control a pointer
// is over. The drawing and the hit test walk the canvases the same way, so what is drawn on top is
// what a click reaches. Rectangles follow engine::RectTransform::ScreenRect (anchors, pivot, the
// canvas's scale for the window size).

#include <vector>

#include "platform/engine/widgets.h"
#include "platform/engine/world.h"

namespace render {

struct HudNode {
    const engine::GameObject* object;
    engine::Rect rect;  // screen pixels, origin bottom-left
    float alpha;        // product of the canvas groups above (and on) the object
    float scale;        // the canvas's scale factor
    bool raycasts;      // no canvas group above blocks pointer hits
    // Mirrored by a negative local scale on the object or above it (images are drawn flipped).
    bool flipX = false, flipY = false;
};

class HudWalker {
  public:
    // Calls `visit(const HudNode&)` for every active object under every root canvas, canvases by
    // sorting order, each subtree parent first, children in order. Allocation-free once warmed up.
    template <class Visit>
    void Walk(const engine::World& world, int width, int height, Visit&& visit);

  private:
    template <class Visit>
    void Node(const engine::GameObject& o, const engine::Rect& parent, float scale, float alpha,
              bool raycasts, bool flipX, bool flipY, Visit& visit);
    void CollectCanvases(const engine::World& world);
    std::vector<const engine::Canvas*> canvases_;
    int width_ = 0, height_ = 0;
};

// The child's rectangle inside `parent` (same rule as RectTransform::ScreenRect).
engine::Rect ChildRect(const engine::RectTransform& rt, const engine::Rect& parent, float scale);

struct HudHit {
    const engine::GameObject* object = nullptr;  // the topmost picture under the point (null: none)
    engine::Selectable* control = nullptr;       // the control it belongs to (button, toggle, slider)
    engine::Rect controlRect{};
};

// The topmost pointer target at `p` (screen pixels, origin bottom-left): an enabled image that is a
// raycast target, not hidden by a canvas group that blocks no raycasts. Its control is the nearest
// selectable on it or above it.
HudHit HitTest(HudWalker& walker, const engine::World& world, int width, int height, engine::Vec2 p);

// --- Template bodies ------------------------------------------------------------------------------

template <class Visit>
void HudWalker::Walk(const engine::World& world, int width, int height, Visit&& visit) {
    width_ = width;
    height_ = height;
    CollectCanvases(world);
    const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const engine::Canvas* c : canvases_)
        Node(c->go(), screen, c->ScaleFactor(width, height), 1, true, false, false, visit);
}

template <class Visit>
void HudWalker::Node(const engine::GameObject& o, const engine::Rect& parent, float scale, float alpha,
                     bool raycasts, bool flipX, bool flipY, Visit& visit) {
    if (!o.activeSelf()) return;
    HudNode n{
        &o, parent, alpha, scale, raycasts, flipX != (o.localScale.x < 0), flipY != (o.localScale.y < 0)};
    if (auto* canvas = o.GetComponent<engine::Canvas>(); canvas && canvas->enabled()) {
        n.rect = engine::Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
        n.scale = canvas->ScaleFactor(width_, height_);
    } else if (auto* rt = o.GetComponent<engine::RectTransform>()) {
        n.rect = ChildRect(*rt, parent, scale);
    }
    if (auto* g = o.GetComponent<engine::CanvasGroup>(); g && g->enabled()) {
        n.alpha *= g->alpha;
        n.raycasts = n.raycasts && g->blocksRaycasts;
    }
    visit(n);
    for (const engine::GameObject* child : o.children())
        Node(*child, n.rect, n.scale, n.alpha, n.raycasts, n.flipX, n.flipY, visit);
}

}  // namespace render
