#pragma once
// Two debugging aids of a driving scene: a frame-rate label and the drawing of AI sensor rays.

#include <array>

#include "platform/engine.h"

class MiscManager : public engine::Component {
    BISKOTA_COMPONENT(MiscManager, engine::Component)
  public:
    static inline engine::StaticRef<MiscManager> Instance;
    // Rays drawn at most per frame; more are dropped.
    static constexpr int kMaxRays = 48;

    bool isFPS = false;
    engine::Text* fpsLabel = nullptr;
    float updateRate = 4;  // label updates per second
    int frameCount = 0;
    float dt = 0;
    float fps = 0;
    bool isDebug = false;

    // Draws a line from `start` along `direction` (its length included) for one frame, when a
    // manager exists and `isDebug` is set.
    static void DrawRay(const engine::Vec3& start, const engine::Vec3& direction, const engine::Color& color);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  private:
    void AddRay(const engine::Vec3& start, const engine::Vec3& direction, const engine::Color& color);

    std::array<engine::LineRenderer*, kMaxRays> rays_{};
    int raysUsed_ = 0, raysShown_ = 0;
    char text_[32] = {};
};
