/*
 * Ties the saved consent flag to the consent panel and the data service: Start reads the flag and
 * acts on it, PermitionGranted saves it and hides the panel.
 */
#include "publisher/zapr_manager.h"

#include "core/settings_keys.h"
#include "platform/save.h"
#include "publisher/zapr_data_service.h"

bool ZaprManager::PermitZAPR() {
    return save::Store().Load<bool>(zaprKey, OtherSaveKeys::ZAPR_DEFAULT);
}

void ZaprManager::PermitZAPR(bool v) {
    save::Store().Save(zaprKey, v);
}

void ZaprManager::Start() {
    // Read once, so panel and service act on the same answer.
    const bool permitted = PermitZAPR();
    if (!permitted && zaprPermission) zaprPermission->SetActive(true);
    zapr = go().GetComponent<ZaprDataService>();
    // A component already on the object is reused.
    if (!zapr) zapr = go().AddComponent<ZaprDataService>();
    if (permitted) zapr->StartService();
}

void ZaprManager::PermitionGranted() {
    PermitZAPR(true);
    if (zaprPermission) zaprPermission->SetActive(false);
}

void ZaprManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Property<ZaprManager, bool>("PermitZAPR", [](const ZaprManager&) { return PermitZAPR(); });
    e.Op("PermitionGranted", &ZaprManager::PermitionGranted);
}
