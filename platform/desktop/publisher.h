#pragma once
// The desktop's stand-ins for the publisher's layer behind the Android bridge, chosen by the settings
// value "PublisherLayer" or the app's --publisher flag (the game window defaults to off, the console
// to script):
//   simulate  a rewarded video ("ShowAD_JL") shows an in-game panel with a countdown and a
//             close button; watching to the end answers "RVCallBack" to "ADSS", closing early answers
//             nothing. Interstitials, plain videos, the ad panel and the test ad show a short card that
//             can be skipped. The privacy-policy and more-games pages ("Policy", "MoreGame") show a page
//             card that stays until closed. The show-or-hide queries of the publisher's controls answer
//             "1" (show) for the policy and more-games buttons, "-1" (hide) for deregistration, which
//             would clear the player's data, and "kefu" for the service e-mail. Anything else is
//             logged and does nothing.
//   off       no layer at all: every call is swallowed and nothing answers.
//   script    records every call and answers only on command (tests, biskota-sim).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android.h"

namespace desktop {

enum class PublisherMode { Simulate, Off, Script };

inline constexpr const char* kPublisherSettingKey = "PublisherLayer";

std::optional<PublisherMode> ParsePublisherMode(std::string_view text);
const char* PublisherModeName(PublisherMode mode);
// The flag when given (it must name a mode), else the setting, else `fallback`. An unknown setting is
// logged and falls back; an unknown flag gives nothing.
std::optional<PublisherMode> ChoosePublisherMode(std::string_view flag,
                                                 PublisherMode fallback = PublisherMode::Simulate);
// Installs the layer of that mode as the world's current activity (off removes any).
void InstallPublisher(engine::World& world, PublisherMode mode);

// One call the game made on the activity.
struct ActivityCall {
    std::string method;
    std::vector<std::string> args;
};

// The scriptable layer: records every call and answers on command.
class ScriptedPublisher : public android::Activity {
  public:
    bool Call(std::string_view method, const std::vector<std::string>& args) override;

    // Every call so far, oldest first.
    const std::vector<ActivityCall>& calls() const { return calls_; }
    int CountCalls(std::string_view method) const;
    // Rewarded videos asked for and neither watched nor skipped yet.
    int pendingRewardedVideos() const { return pendingRewarded_; }

    // Finishes the oldest pending rewarded video: answers "RVCallBack" to "ADSS". False when none is
    // pending (nothing is sent).
    bool WatchRewardedVideo();
    // Drops the oldest pending rewarded video without an answer. False when none is pending.
    bool SkipRewardedVideo();
    // Sends any answer, as the layer would.
    void Answer(std::string_view object, std::string_view message, std::string_view value);

  private:
    std::vector<ActivityCall> calls_;
    int pendingRewarded_ = 0;
};

// The simulated layer's timings, in seconds of real (unscaled) time.
struct SimulatedTimings {
    float rewardedVideo = 5;
    float card = 3;
};

// The simulating layer (--publisher simulate).
class SimulatedPublisher : public android::Activity {
  public:
    explicit SimulatedPublisher(SimulatedTimings timings = {}) : timings_(timings) {}

    bool Call(std::string_view method, const std::vector<std::string>& args) override;
    void Update(engine::World& world) override;

    enum class Showing { Nothing, RewardedVideo, Card, Page };
    Showing showing() const { return showing_; }
    float secondsLeft() const { return secondsLeft_; }
    // Ends the rewarded video now as if watched to the end (answers "RVCallBack"). False when none shows.
    bool FinishRewardedVideo();
    // Closes whatever shows, as the close / skip button does (no answer). False when nothing shows.
    bool Close();

    // The close / skip button of the panel (null until the first panel was built).
    engine::Button* closeButton() const { return close_; }
    engine::GameObject* panel() const { return panel_; }

  private:
    void Show(Showing what, float seconds);
    void Hide();
    void BuildPanel(engine::World& world);
    void RefreshTexts();

    SimulatedTimings timings_;
    Showing showing_ = Showing::Nothing;
    float secondsLeft_ = 0;
    std::string pageTitle_;
    engine::GameObject* panel_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* closeLabel_ = nullptr;
    engine::Button* close_ = nullptr;
};

}  // namespace desktop
