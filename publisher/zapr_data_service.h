#pragma once
// The stand-in for the ad network's data SDK: the component the game adds, whose service the game
// starts once the player has consented, and the SDK's interface helper that is handed the current
// activity. This edition collects nothing: starting and updating are counted and logged.

#include "platform/android.h"
#include "platform/engine.h"

class ZaprDataService : public engine::Component {
    BISKOTA_COMPONENT(ZaprDataService, engine::Component)
  public:
    void StartService();
    bool started() const { return started_; }

    static void Expose(engine::Exposer& e);

  private:
    bool started_ = false;
};

// The SDK's interface helper.
struct ZaprUiUtility {
    int updates = 0;
    void updateUi(android::Activity* activity);
};
