/*
 * Builds a hidden banner once, then polls the store's trouble counter every frame. A changed
 * counter fills in the reason, shows the banner and sets a deadline; the deadline or the end of
 * the trouble hides it again.
 */
#include "frontend/save_trouble_notice.h"

#include <fmt/format.h>

#include "platform/store_status.h"

namespace {

engine::RectTransform* Place(engine::GameObject* obj, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                             engine::Vec2 position, engine::Vec2 size) {
    auto* rect = obj->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

}  // namespace

SaveTroubleNotice* SaveTroubleNotice::Install(engine::World& world) {
    engine::GameObject* root = world.CreateObject("SaveTroubleNotice");
    world.DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = 900;  // over the game's screens
    Place(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* notice = root->AddComponent<SaveTroubleNotice>();

    notice->banner = world.CreateObject("Banner", root);
    // Anchored across the parent's top edge, so the x size is relative: 40 units narrower than the
    // parent, 76 high, starting 8 below the top.
    Place(notice->banner, {0, 1}, {1, 1}, {0, -8}, {-40, 76});
    auto* shade = notice->banner->AddComponent<engine::Image>();
    shade->color = engine::Color{0.45f, 0.05f, 0.05f, 0.9f};
    shade->raycastTarget = false;

    engine::GameObject* text = world.CreateObject("Label", notice->banner);
    Place(text, {0, 0}, {1, 1}, {0, 0}, {-20, 0});
    notice->label = text->AddComponent<engine::Text>();
    notice->label->fontSize = 24;
    // Only the banner is switched off; the notice sits on the root, which stays active so that
    // Update keeps running.
    notice->banner->SetActive(false);
    return notice;
}

void SaveTroubleNotice::Update() {
    const int count = store::WriteTroubleCount();
    // Unscaled time, so a paused or slowed game does not hold the banner up: shown at 25 s, it
    // goes at 35 s.
    const float now = world().unscaledTime();
    if (count != shownCount_) {
        shownCount_ = count;
        const std::string reason = store::WriteTroubleReason();
        if (!reason.empty() && label && banner) {
            label->text = fmt::format(
                "Progress cannot be saved ({}).\nIt is kept and saved as soon as it can be.", reason);
            banner->SetActive(true);
            hideAt_ = now + kShownFor;
        }
    }
    // Gone early when saving works again.
    if (banner && banner->activeSelf() && (now >= hideAt_ || !store::HasWriteTrouble()))
        banner->SetActive(false);
}

void SaveTroubleNotice::Expose(engine::Exposer& e) {
    e.Field("shownCount", &SaveTroubleNotice::shownCount_, false);
}
