/*
 * Takes the activity pointer once in Awake; updateUi does nothing while that pointer is null.
 */
#include "publisher/zapr_ui_utils.h"

void ZaprUiUtils::Awake() {
    currentActivity = android::Bridge::Of(world()).activity();
}

void ZaprUiUtils::updateUi() {
    if (currentActivity) utils.updateUi(currentActivity);
}

void ZaprUiUtils::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("updateUi", &ZaprUiUtils::updateUi);
}
