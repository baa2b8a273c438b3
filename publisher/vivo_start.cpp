/*
 * Leaves the start page by a delayed call on page 0 or through Agree; the call names OpenPolicy as
 * text, so keep both in step.
 */
#include "publisher/vivo_start.h"

void VivoStart::Start() {
    if (m_index == 0) Invoke("OpenPolicy", kWait);
}

void VivoStart::OpenPolicy() {
    world().LoadScene(kNextScene);
}

void VivoStart::Agree() {
    engine::log::Info("VivoStart: agreed");
    world().LoadScene(kNextScene);
}

void VivoStart::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("m_index", &VivoStart::m_index);
    e.Op("Agree", &VivoStart::Agree);
    e.Op("OpenPolicy", &VivoStart::OpenPolicy);
}
