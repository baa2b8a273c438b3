#pragma once
// Raindrops on the windscreen, seen from the cab: they gather while their object is shown (it
// rains) and the wipers sweep them away while they run.

#include <memory>

#include "platform/engine.h"

class WindscreenDrops : public engine::Component {
    BISKOTA_COMPONENT(WindscreenDrops, engine::Component)
  public:
    engine::Animator* wiperAnim = nullptr;           // sweeping while its bool "BoolOn" is set
    std::shared_ptr<engine::Material> dropMaterial;  // its "_Opacity" shows how wet the glass is
    float gatherTime = 5;                            // seconds from dry to fully wet
    float clearRate = 1.5f;                          // wetness the running wipers take per second
    float wetness = 0;                               // 0 dry .. 1 fully wet

    void OnEnable() override;
    void Update() override;

    static void Expose(engine::Exposer& e);
};
