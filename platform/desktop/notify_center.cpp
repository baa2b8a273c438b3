// The process-wide notifier and the recording one that stands in until another is installed.

#include <algorithm>

#include "platform/engine/static_state.h"
#include "platform/notify.h"

namespace notify {

namespace {

// Created on first use, so the hook below and callers in other files don't depend on the order of
// static initialisation.
std::unique_ptr<Notifier>& Installed() {
    static std::unique_ptr<Notifier> notifier = std::make_unique<RecordingNotifier>();
    return notifier;
}

// A reset installs a fresh recorder, so nothing recorded earlier carries over.
const bool resetHook = engine::OnReset([] { Installed() = std::make_unique<RecordingNotifier>(); });

}  // namespace

// One pending entry per id, while the history keeps each send: sending id 3 twice leaves two
// entries in sent_ and one in pending_.
void RecordingNotifier::Send(const Notification& n) {
    sent_.push_back(n);
    auto same = [&](const Notification& p) { return p.id == n.id; };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), same), pending_.end());
    pending_.push_back(n);
}

// The id is recorded even when nothing with it is pending.
void RecordingNotifier::Cancel(int id) {
    cancelled_.push_back(id);
    auto same = [&](const Notification& p) { return p.id == id; };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), same), pending_.end());
}

// The pointer goes into pending_, so it holds only until the next Send or Cancel.
const Notification* RecordingNotifier::Pending(int id) const {
    for (const Notification& n : pending_)
        if (n.id == id) return &n;
    return nullptr;
}

// Don't keep the reference: Install or a reset destroys the notifier behind it.
Notifier& Center() {
    return *Installed();
}

void Install(std::unique_ptr<Notifier> notifier) {
    Installed() = notifier ? std::move(notifier) : std::make_unique<RecordingNotifier>();
}

// Null while a notifier of another type is installed.
RecordingNotifier* Recording() {
    return dynamic_cast<RecordingNotifier*>(Installed().get());
}

}  // namespace notify
