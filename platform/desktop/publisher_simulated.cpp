// The simulating publisher layer: in-game panels for rewarded videos and interstitial cards.

#include <cmath>

#include "platform/desktop/publisher.h"

namespace desktop {
namespace {

// These methods all get the same short card.
bool IsCard(std::string_view method) {
    return method == "ShowAD_YS" || method == "ShowAD_Video" || method == "ShowAD_Panel" ||
           method == "ShowAD_Test";
}

// The simulated layer's answers to the show-or-hide queries of the publisher's controls: the pages it
// can show stay, deregistration (which would clear the player's data) is hidden, and the service
// e-mail label gets a mailbox name.
const char* ControlAnswer(std::string_view method) {
    if (method == "SetPolicy" || method == "SetMoreGame") return "1";
    if (method == "SetZhuXiao") return "-1";
    if (method == "SetEmail") return "kefu";
    // Null means the method is no such query, and Call goes on to its next case.
    return nullptr;
}

const char* PageTitle(std::string_view method) {
    if (method == "Policy") return "Privacy policy";
    if (method == "MoreGame") return "More games";
    return nullptr;
}

engine::RectTransform* Rect(engine::GameObject* obj, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                            engine::Vec2 position, engine::Vec2 size) {
    auto* rect = obj->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// The text stays empty until RefreshTexts fills it; the caller adds the label's rectangle.
engine::Text* Label(engine::World& world, engine::GameObject* parent, const char* name, int fontSize) {
    engine::GameObject* obj = world.CreateObject(name, parent);
    auto* text = obj->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = engine::Color{1, 1, 1, 1};
    return text;
}

}  // namespace

// Tries the rewarded video first, then cards, queries, pages and the remaining names. True means
// the call was accepted, even if nothing new appears; false means an unknown method or a query
// without its two arguments.
bool SimulatedPublisher::Call(std::string_view method, const std::vector<std::string>& args) {
    if (method == "ShowAD_JL") {
        // The countdown is not restarted, and both requests share the one showing: two calls in a
        // row lead to a single "RVCallBack".
        if (showing_ == Showing::RewardedVideo) {
            engine::log::Info("rewarded video already showing");
            return true;
        }
        // Unlike cards and pages, this takes over the panel from whatever shows.
        Show(Showing::RewardedVideo, timings_.rewardedVideo);
        return true;
    }
    if (IsCard(method)) {
        // A card asked for while something else shows is dropped, so it can't cut off a rewarded
        // video and its answer.
        if (showing_ == Showing::Nothing) Show(Showing::Card, timings_.card);
        return true;
    }
    if (const char* answer = ControlAnswer(method)) {
        // The query names its receiver: args[0] is the object and args[1] the message the answer
        // goes to.
        if (args.size() < 2) return false;
        bridge().Answer(args[0], args[1], answer);
        return true;
    }
    if (const char* title = PageTitle(method)) {
        if (showing_ == Showing::Nothing) {
            pageTitle_ = title;
            // The 0 is never counted down, as Update leaves pages alone.
            Show(Showing::Page, 0);
        }
        return true;
    }
    if (method == "GameExit") {
        bridge().world().Quit();
        return true;
    }
    if (method == "StartGame" || method == "CleanPackageData") {
        engine::log::Info("publisher layer: {} has nothing to do on the desktop", method);
        return true;
    }
    engine::log::Info("publisher layer: no method {}", method);
    return false;
}

// The order matters: RefreshTexts writes to labels that BuildPanel creates, and it reads showing_
// and secondsLeft_.
void SimulatedPublisher::Show(Showing what, float seconds) {
    BuildPanel(bridge().world());
    showing_ = what;
    secondsLeft_ = seconds;
    panel_->SetActive(true);
    RefreshTexts();
}

// Only hides the panel, which the next Show uses again. No answer is sent from here, so closing
// early earns nothing.
void SimulatedPublisher::Hide() {
    showing_ = Showing::Nothing;
    if (panel_) panel_->SetActive(false);
}

// Hidden first, so a game that asks for another video on receiving the answer finds the layer
// free.
bool SimulatedPublisher::FinishRewardedVideo() {
    if (showing_ != Showing::RewardedVideo) return false;
    Hide();
    bridge().Answer("ADSS", "RVCallBack", "1");
    return true;
}

bool SimulatedPublisher::Close() {
    if (showing_ == Showing::Nothing) return false;
    Hide();
    return true;
}

// The bridge calls this before it delivers its queue, so the answer of a video that ends now
// arrives in the same frame.
void SimulatedPublisher::Update(engine::World& world) {
    if (showing_ == Showing::Nothing || showing_ == Showing::Page) return;  // a page stays until closed
    // Videos play in real time, also while the game is paused.
    secondsLeft_ -= world.unscaledDeltaTime();
    // The frame that reaches or passes zero ends the showing: with 0.4 s left and a frame of 0.5
    // s, it stops there.
    if (secondsLeft_ > 0) {
        RefreshTexts();
        return;
    }
    // FinishRewardedVideo refuses anything but a rewarded video, so a card that has run out is
    // just hidden, without an answer.
    if (!FinishRewardedVideo()) Hide();
}

// Needs the labels from BuildPanel. Rewarded videos, cards and pages share them, so each branch
// sets every text.
void SimulatedPublisher::RefreshTexts() {
    if (showing_ == Showing::Page) {
        title_->text = pageTitle_;
        countdown_->text = "The publisher's page opens here on a device.";
        countdown_->fontSize = 28;
        closeLabel_->text = "Close";
        return;
    }
    // Set again each time, because a page leaves the shared label at 28.
    countdown_->fontSize = 64;
    bool rewarded = showing_ == Showing::RewardedVideo;
    // Rounded up, so the count doesn't show 0 while time is left: 4.2 s reads 5 and 0.3 s reads 1.
    // Anything below zero counts as 0.
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft_)));
    title_->text = rewarded ? "Video ad" : "Advertisement";
    countdown_->text = rewarded ? "Reward in " + std::to_string(seconds) : std::to_string(seconds);
    closeLabel_->text = rewarded ? "Close" : "Skip";
}

// Built on the first Show and then kept, so a game that never calls for a panel gets no extra
// objects.
void SimulatedPublisher::BuildPanel(engine::World& world) {
    if (panel_) return;
    panel_ = world.CreateObject("PublisherAdPanel");
    // The layer keeps plain pointers to the panel and its labels, so a scene change must not
    // destroy them.
    world.DontDestroyOnLoad(panel_);
    auto* canvas = panel_->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;
    Rect(panel_, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* shade = panel_->AddComponent<engine::Image>();
    shade->color = engine::Color{0.02f, 0.02f, 0.05f, 0.94f};

    title_ = Label(world, panel_, "Title", 40);
    Rect(title_->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -90}, {800, 60});
    countdown_ = Label(world, panel_, "Countdown", 64);
    Rect(countdown_->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});

    engine::GameObject* button = world.CreateObject("Close", panel_);
    Rect(button, {1, 1}, {1, 1}, {-110, -60}, {180, 70});
    auto* face = button->AddComponent<engine::Image>();
    face->color = engine::Color{0.3f, 0.3f, 0.35f, 1};
    close_ = button->AddComponent<engine::Button>();
    // Has the same effect as Close: the panel goes and no answer is sent.
    close_->onClick.AddListener([this] { Hide(); });
    closeLabel_ = Label(world, button, "Label", 28);
    Rect(closeLabel_->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});

    // Starts hidden; Show switches it on once its state is set.
    panel_->SetActive(false);
}

}  // namespace desktop
