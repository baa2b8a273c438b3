#include "road/parumba_group.h"

#include "core/audio_source.h"
#include "core/bus_element_assistant.h"
#include "platform/audio.h"
#include "platform/vehicle.h"

void ParumbaGroup::OnEnable() {
    isActive = false;
    BusElementAssistant::OnParumba.Add(engine::Handler<>::Bind<&ParumbaGroup::HearParumba>(this));
    giveBonus = false;
}

void ParumbaGroup::OnDisable() {
    BusElementAssistant::OnParumba.Remove(engine::Handler<>::Bind<&ParumbaGroup::HearParumba>(this));
    StopChant();
}

void ParumbaGroup::Update() {
    // The children face the bus (turning about the vertical only) once it is near enough to see
    // them: the turn depends only on where both are, so nothing differs once it is near, and the
    // groups further away do not move every frame.
    constexpr float kFaceWithin = 150;  // metres
    vehicle::CarController* bus = BusElementAssistant::Vehicle();
    if (!bus) return;
    engine::GameObject& o = go();
    engine::Vec3 target = bus->go().position();
    target.y = o.position().y;
    const float distance = glm::length(target - o.position());
    if (distance > 0.1f && distance < kFaceWithin) o.LookAt(target);
}

void ParumbaGroup::Activate() {
    isActive = true;
    if (audio && !audio->isPlaying()) audio->Play();
}

void ParumbaGroup::Boo() {
    if (!isActive) return;
    StopChant();
    isActive = false;
}

void ParumbaGroup::HearParumba() {
    if (!isActive || giveBonus) return;
    giveBonus = true;
    ::audio::PlayAt("Bocah_Cheer", gameObject());
    BusElementAssistant::IncreaseParumbaScore(1);
    isActive = false;
    StopChant();
}

void ParumbaGroup::StopChant() {
    if (audio) audio->Stop();
}

void ParumbaGroup::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Activate", &ParumbaGroup::Activate);
    e.Op("Boo", &ParumbaGroup::Boo);
    e.Op("HearParumba", &ParumbaGroup::HearParumba);
    e.Field("isActive", &ParumbaGroup::isActive, false);
    e.Field("giveBonus", &ParumbaGroup::giveBonus, false);
}
