#pragma once
// Shows or hides groups of scene objects by the graphics quality level (0 low, 1 medium, 2 high).

#include <vector>

#include "platform/engine.h"

class QualityManager : public engine::Component {
    BISKOTA_COMPONENT(QualityManager, engine::Component)
  public:
    std::vector<engine::GameObject*> mediumObjectContainer;
    std::vector<engine::GameObject*> highObjectContainer;
    std::vector<engine::GameObject*> lowOnly;

    // Level 2: medium and high shown; 1: medium shown, high hidden; anything else: low-only shown,
    // medium and high hidden (the low-only objects are left as they are at levels 1 and 2).
    void CheckQuality(int q);
    void ActivateMedium(bool b);
    void ActivateHigh(bool b);
    void ActivateLowOnly(bool b);

    void OnEnable() override;
    void OnDisable() override;

    static void Expose(engine::Exposer& e);
};
