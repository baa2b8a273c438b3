/*
 * Keeps a one-way started flag for the service and counts the helper's updates, logging both.
 */
#include "publisher/zapr_data_service.h"

void ZaprDataService::StartService() {
    // A repeated call ends here, so one component logs its start once.
    if (started_) return;
    started_ = true;
    engine::log::Info("data service: started");
}

void ZaprDataService::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Property<ZaprDataService, bool>("started", [](const ZaprDataService& s) { return s.started(); });
}

void ZaprUiUtility::updateUi(android::Activity* activity) {
    ++updates;
    engine::log::Info("data service: interface updated");
}
