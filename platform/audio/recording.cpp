/*
 * Keeps the process-wide audio backend and supplies the default one, which records requests so
 * that they can be looked up.
 */
#include <algorithm>

#include "platform/audio.h"
#include "platform/engine/static_state.h"

namespace audio {

Voice RecordingBackend::Play(std::string_view item, const PlayOptions& opts) {
    played.push_back({std::string(item), opts});
    Voice v{next_++};
    playing.push_back(v.id);
    return v;
}

void RecordingBackend::Stop(Voice v, float) {
    std::erase(playing, v.id);
}

bool RecordingBackend::IsPlaying(Voice v) const {
    return std::find(playing.begin(), playing.end(), v.id) != playing.end();
}

// Notes the request only; voices stay in playing until Stop.
void RecordingBackend::StopCategory(std::string_view category, float) {
    stoppedCategories.emplace_back(category);
}

namespace {
std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
// Drops the backend on an engine reset, so the state does not carry over.
const bool resetHook = engine::OnReset([] { Slot().reset(); });
}  // namespace

AudioBackend& Manager() {
    auto& s = Slot();
    // Also covers the first use after a reset or after installing null.
    if (!s) s = std::make_unique<RecordingBackend>();
    return *s;
}

void Install(std::unique_ptr<AudioBackend> backend) {
    Slot() = std::move(backend);
}

}  // namespace audio
