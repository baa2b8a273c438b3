// The desktop's sharer: no share sheet here, so each request is recorded and logged.

#include "platform/engine/log.h"
#include "platform/engine/static_state.h"
#include "platform/share.h"

namespace share {

namespace {

// Created on first use, whichever file asks first.
std::unique_ptr<Sharer>& Installed() {
    static std::unique_ptr<Sharer> sharer = std::make_unique<RecordingSharer>();
    return sharer;
}

// A reset swaps in an empty recorder, dropping earlier requests and any sharer installed since.
const bool resetHook = engine::OnReset([] { Installed() = std::make_unique<RecordingSharer>(); });

}  // namespace

// Keeps a copy of the request, so the log line is not its only trace.
void RecordingSharer::Share(const ShareRequest& request) {
    requests_.push_back(request);
    engine::log::Info("share request {} {} {} subject \"{}\"", request.action, request.type, request.stream,
                      request.subject);
}

// The reference ends with the next Install or reset.
Sharer& Center() {
    return *Installed();
}

// Null brings back a fresh recorder, so Center always has something to return.
void Install(std::unique_ptr<Sharer> sharer) {
    Installed() = sharer ? std::move(sharer) : std::make_unique<RecordingSharer>();
}

// Null while another kind of sharer is installed.
RecordingSharer* Recording() {
    return dynamic_cast<RecordingSharer*>(Installed().get());
}

}  // namespace share
