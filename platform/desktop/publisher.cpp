/*
 * Decides which publisher layer stands behind the Android bridge and plugs it in. Text from the
 * flag or the settings is parsed into a mode, and InstallPublisher turns the mode into an activity
 * that the world's bridge then owns. The scripted layer is implemented here as well: it stores the
 * calls the bridge passes on and sends answers back through the same bridge, so it must be
 * installed before it can answer.
 */
#include "platform/desktop/publisher.h"

#include <algorithm>

namespace desktop {

// Exact, case-sensitive match; the empty text gives nothing too.
std::optional<PublisherMode> ParsePublisherMode(std::string_view text) {
    if (text == "simulate") return PublisherMode::Simulate;
    if (text == "off") return PublisherMode::Off;
    if (text == "script") return PublisherMode::Script;
    return std::nullopt;
}

const char* PublisherModeName(PublisherMode mode) {
    switch (mode) {
        case PublisherMode::Simulate:
            return "simulate";
        case PublisherMode::Off:
            return "off";
        case PublisherMode::Script:
            return "script";
    }
    // Reached only by a value outside the enum, for instance from a cast.
    return "simulate";
}

std::optional<PublisherMode> ChoosePublisherMode(std::string_view flag, PublisherMode fallback) {
    if (!flag.empty()) return ParsePublisherMode(flag);
    // Asked first, so that a setting never made falls back silently and only a wrong one is worth
    // a warning.
    if (!engine::Settings().HasKey(kPublisherSettingKey)) return fallback;
    std::string setting = engine::Settings().GetString(kPublisherSettingKey);
    if (auto mode = ParsePublisherMode(setting)) return mode;
    engine::log::Warn("unknown publisher layer \"{}\" in the settings; using {}", setting,
                      PublisherModeName(fallback));
    return fallback;
}

// Can be called again to switch: the layer installed before is destroyed along with its state,
// such as recorded calls, so pointers to it must not be kept.
void InstallPublisher(engine::World& world, PublisherMode mode) {
    android::Bridge& bridge = android::Bridge::Of(world);
    switch (mode) {
        case PublisherMode::Simulate:
            bridge.SetActivity(std::make_unique<SimulatedPublisher>());
            break;
        case PublisherMode::Script:
            bridge.SetActivity(std::make_unique<ScriptedPublisher>());
            break;
        case PublisherMode::Off:
            bridge.SetActivity(nullptr);
            break;
    }
    engine::log::Info("publisher layer: {}", PublisherModeName(mode));
}

// --- The scriptable layer -------------------------------------------------------------------------

bool ScriptedPublisher::Call(std::string_view method, const std::vector<std::string>& args) {
    // Accepts any method, known or not, so the caller sees success and the record shows what was
    // asked.
    calls_.push_back(ActivityCall{std::string(method), args});
    if (method == "ShowAD_JL") ++pendingRewarded_;
    return true;
}

int ScriptedPublisher::CountCalls(std::string_view method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const ActivityCall& c) { return c.method == method; }));
}

// Pending videos are only counted, which is enough as their answers are all alike. Two "ShowAD_JL"
// calls, one watched and one skipped, bring the count to 0 with one answer sent; a further call
// returns false.
bool ScriptedPublisher::WatchRewardedVideo() {
    if (pendingRewarded_ == 0) return false;
    --pendingRewarded_;
    // Only queued here; the receiver hears of it when the bridge next updates.
    Answer("ADSS", "RVCallBack", "1");
    return true;
}

bool ScriptedPublisher::SkipRewardedVideo() {
    if (pendingRewarded_ == 0) return false;
    --pendingRewarded_;
    return true;
}

void ScriptedPublisher::Answer(std::string_view object, std::string_view message, std::string_view value) {
    bridge().Answer(object, message, value);
}

}  // namespace desktop
