#pragma once
// Hands the current activity to the data SDK's interface helper, when there was one at creation.

#include "platform/android.h"
#include "platform/engine.h"
#include "publisher/zapr_data_service.h"

class ZaprUiUtils : public engine::Component {
    BISKOTA_COMPONENT(ZaprUiUtils, engine::Component)
  public:
    android::Activity* currentActivity = nullptr;
    ZaprUiUtility utils;

    void updateUi();

    void Awake() override;

    static void Expose(engine::Exposer& e);
};
