#include "road/ai_parumba.h"

#include "core/audio_source.h"
#include "core/bus_element_assistant.h"

void AIParumba::CanParumba(bool b) {
    const auto h = engine::Handler<>::Bind<&AIParumba::Parumba>(this);
    if (b)
        BusElementAssistant::OnParumba.Add(h);
    else
        BusElementAssistant::OnParumba.Remove(h);
    listening_ = b;
}

void AIParumba::OnDestroy() {
    // The handler list outlives the vehicle: a destroyed one must not be called.
    while (listening_ && BusElementAssistant::OnParumba.Count() > 0) {
        const std::size_t before = BusElementAssistant::OnParumba.Count();
        BusElementAssistant::OnParumba.Remove(engine::Handler<>::Bind<&AIParumba::Parumba>(this));
        if (BusElementAssistant::OnParumba.Count() == before) break;
    }
    listening_ = false;
}

void AIParumba::Parumba() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ParumbaHorn());
}

engine::Routine AIParumba::ParumbaHorn() {
    co_await engine::WaitForSeconds(1);
    if (parumba.empty()) co_return;
    // The last tune of the list is never drawn (with a single tune, that one).
    const int i = world().random().Range(0, static_cast<int>(parumba.size()) - 1);
    lastTune_ = parumba[static_cast<std::size_t>(i)];
    // A later answer replaces the tune of an earlier one on the same speaker.
    if (audio) {
        audio->clip = lastTune_;
        audio->Play();
    }
}

void AIParumba::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("CanParumba", &AIParumba::CanParumba);
    e.Routine("ParumbaHorn", &AIParumba::ParumbaHorn);
}
