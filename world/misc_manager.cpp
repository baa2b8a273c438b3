#include "world/misc_manager.h"

#include <cstdio>

void MiscManager::Awake() {
    Instance = this;
}

void MiscManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void MiscManager::Update() {
    if (!isFPS) return;
    ++frameCount;
    dt += world().unscaledDeltaTime();
    if (dt > 1.0f / updateRate) {
        fps = static_cast<float>(frameCount) / dt;
        // Both counts start again together: carrying part of the time over while the frames start
        // from nought would read a steady 30 frames a second as anything from 26 to 30.
        frameCount = 0;
        dt = 0;
        if (fpsLabel) {
            std::snprintf(text_, sizeof text_, "FPS: %.2f", static_cast<double>(fps));
            fpsLabel->text.assign(text_);
        }
    }
}

void MiscManager::DrawRay(const engine::Vec3& start, const engine::Vec3& direction,
                          const engine::Color& color) {
    if (!Instance || !Instance->isDebug) return;
    Instance->AddRay(start, direction, color);
}

void MiscManager::AddRay(const engine::Vec3& start, const engine::Vec3& direction,
                         const engine::Color& color) {
    if (raysUsed_ >= kMaxRays) return;
    engine::LineRenderer*& line = rays_[static_cast<std::size_t>(raysUsed_)];
    if (!line) {
        // Made once each, on first use, and kept.
        auto* o = world().CreateObject("DebugRay", gameObject());
        line = o->AddComponent<engine::LineRenderer>();
        line->startWidth = line->endWidth = 0.05f;
        line->points.reserve(2);
    }
    line->points.assign({start, start + direction});
    line->startColor = line->endColor = color;
    if (!line->go().activeSelf()) line->go().SetActive(true);
    ++raysUsed_;
}

void MiscManager::LateUpdate() {
    // A ray shows for the frame it was drawn in.
    for (int i = raysUsed_; i < raysShown_; ++i)
        if (auto* line = rays_[static_cast<std::size_t>(i)]) line->go().SetActive(false);
    raysShown_ = raysUsed_;
    raysUsed_ = 0;
}

void MiscManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("isFPS", &MiscManager::isFPS);
    e.Field("isDebug", &MiscManager::isDebug);
    e.Field("updateRate", &MiscManager::updateRate);
    e.Field("fps", &MiscManager::fps, false);
}
