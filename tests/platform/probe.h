#pragma once
// A component that records its lifecycle calls into a shared journal.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace testkit {

class Probe : public engine::Component {
    BISKOTA_COMPONENT(Probe, engine::Component)
  public:
    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        e.Op("Ping", &Probe::Ping);
        e.Op("Other", &Probe::Other);
        e.Message("Hear", &Probe::Hear);
        e.Op("NotAMessage", &Probe::Hear);
        e.Field("pings", &Probe::pings);
    }
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string tag = "p")
        : log(journal), id(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() {
        ++pings;
        Note("Ping");
    }
    void Other() { ++others; }
    void Hear(std::string s) { heard.push_back(s); }

    std::vector<std::string>* log;
    std::string id;
    bool logUpdates = false;
    int updates = 0, pings = 0, others = 0;
    std::vector<std::string> heard;

  private:
    void Note(const char* what) {
        if (log) log->push_back(id + "." + what);
    }
};

}  // namespace testkit
