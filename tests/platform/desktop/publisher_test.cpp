/*
 * Tests the layer that stands in for the Android activity on the desktop. Calls go through
 * android::CallActivity to the layer installed on the world's bridge; its answers wait there until
 * a frame delivers them by object name and message name. Two receiver objects in the scene record
 * what arrives. The tests cover a layer driven by hand, a simulated one with panels and timers,
 * the off mode, and how the mode is chosen.
 */
#include "platform/desktop/publisher.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace {

using desktop::PublisherMode;

// A scene object that takes the answers of the publisher's layer.
class AnswerReceiver : public engine::Component {
    BISKOTA_COMPONENT(AnswerReceiver, engine::Component)
  public:
    // Answers are kept in order of arrival, so a test can check both their number and their
    // sequence.
    std::vector<std::string> policy, rewards, plain;
    void SetPolicy(std::string v) { policy.push_back(v); }
    void Reward(std::string v) { rewards.push_back(v); }
    void Plain(std::string v) { plain.push_back(v); }
    // These names are the addresses that answers use: "setPolicy" lands in policy and "RVCallBack"
    // in rewards.
    static void Expose(engine::Exposer& e) {
        e.Message("setPolicy", &AnswerReceiver::SetPolicy);
        e.Message("RVCallBack", &AnswerReceiver::Reward);
        e.Op("plainOp", &AnswerReceiver::Plain);  // an operation, but no message receiver
    }
};

bool LogMentions(std::string_view what) {
    for (const std::string& line : engine::log::Tail(50))
        if (line.find(what) != std::string::npos) return true;
    return false;
}

class PublisherLayerTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Answers find their target by object name, so these two names must match the ones the
        // layer and the tests use. Rewards arrive at "ADSS".
        gateway = world().CreateObject("ADSS")->AddComponent<AnswerReceiver>();
        button = world().CreateObject("PolicyButton")->AddComponent<AnswerReceiver>();
    }
    template <class Layer>
    Layer& Install(std::unique_ptr<Layer> layer) {
        // Taken before the move empties the pointer. The bridge owns the layer afterwards, so the
        // reference is good only while that layer stays installed.
        Layer& ref = *layer;
        android::Bridge::Of(world()).SetActivity(std::move(layer));
        return ref;
    }
    AnswerReceiver* gateway = nullptr;
    AnswerReceiver* button = nullptr;
};

TEST_F(PublisherLayerTest, AnswersArriveNextFrameAndReachOnlyMessageReceivers) {
    auto& layer = Install(std::make_unique<desktop::ScriptedPublisher>());
    // One good answer, one for an object that doesn't exist, and one for an operation that isn't a
    // message. The last two must be logged and dropped.
    layer.Answer("PolicyButton", "setPolicy", "-1");
    layer.Answer("Nobody", "setPolicy", "-1");
    layer.Answer("PolicyButton", "plainOp", "x");
    EXPECT_TRUE(button->policy.empty());  // delivered by the frame loop, not at once

    Frames(1);
    EXPECT_EQ(button->policy, std::vector<std::string>{"-1"});
    EXPECT_TRUE(button->plain.empty());
    EXPECT_TRUE(LogMentions("Nobody"));
    EXPECT_TRUE(LogMentions("plainOp"));
    // Answers that could not be delivered don't stay queued for a later frame.
    EXPECT_EQ(android::Bridge::Of(world()).pendingAnswers(), 0u);
}

TEST_F(PublisherLayerTest, ScriptedLayerRecordsCallsAndAnswersOnlyOnCommand) {
    auto& layer = Install(std::make_unique<desktop::ScriptedPublisher>());
    EXPECT_TRUE(android::CallActivity(world(), "ShowAD_JL"));
    EXPECT_TRUE(android::CallActivity(world(), "SetPolicy", {"PolicyButton", "setPolicy", "-1"}));
    EXPECT_TRUE(android::CallActivity(world(), "ShowAD_JL"));
    ASSERT_EQ(layer.calls().size(), 3u);
    EXPECT_EQ(layer.calls()[1].args, (std::vector<std::string>{"PolicyButton", "setPolicy", "-1"}));
    // Only the two ShowAD_JL calls count as rewarded videos; the SetPolicy call between them is
    // recorded but not counted.
    EXPECT_EQ(layer.pendingRewardedVideos(), 2);

    Frames(10);
    EXPECT_TRUE(gateway->rewards.empty());
    EXPECT_TRUE(button->policy.empty());

    // Skipping uses up one pending video without a reward and watching uses up the other with one.
    // The third call finds none left and returns false.
    EXPECT_TRUE(layer.SkipRewardedVideo());
    EXPECT_TRUE(layer.WatchRewardedVideo());
    EXPECT_FALSE(layer.WatchRewardedVideo());
    Frames(1);
    EXPECT_EQ(gateway->rewards.size(), 1u);
}

TEST_F(PublisherLayerTest, OffSwallowsEveryCall) {
    // In this mode a call returns false, so the caller can tell that nobody took it. The 600
    // frames show that no late answer comes either.
    desktop::InstallPublisher(world(), PublisherMode::Off);
    EXPECT_FALSE(android::CallActivity(world(), "ShowAD_JL"));
    EXPECT_FALSE(android::CallActivity(world(), "SetPolicy", {"PolicyButton", "setPolicy", "-1"}));
    Frames(600);
    EXPECT_TRUE(gateway->rewards.empty());
    EXPECT_TRUE(button->policy.empty());
}

TEST_F(PublisherLayerTest, SimulatedRewardedVideoAnswersOnlyWhenWatchedToTheEnd) {
    auto& layer = Install(std::make_unique<desktop::SimulatedPublisher>());
    world().SetTimeScale(0.01f);  // a paused game: the video runs in real time all the same

    android::CallActivity(world(), "ShowAD_JL");
    ASSERT_NE(layer.panel(), nullptr);
    EXPECT_TRUE(layer.panel()->activeInHierarchy());
    // The two steps reach 4.9 s and then 5.1 s, one on each side of the moment when the reward is
    // given and the panel closes.
    world().Advance(4.9f);
    EXPECT_TRUE(gateway->rewards.empty());
    EXPECT_TRUE(layer.panel()->activeSelf());
    world().Advance(0.2f);
    EXPECT_EQ(gateway->rewards.size(), 1u);
    EXPECT_FALSE(layer.panel()->activeSelf());

    android::CallActivity(world(), "ShowAD_JL");
    world().Advance(2);
    // Two seconds into the five-second video, 5 - 2 = 3 are left.
    EXPECT_EQ(layer.panel()->Find("Countdown")->GetComponent<engine::Text>()->text, "Reward in 3");
    ASSERT_TRUE(layer.closeButton()->Click());
    EXPECT_FALSE(layer.panel()->activeSelf());
    // Long enough for the closed video to have finished. The count staying at 1 shows that closing
    // it cancelled the reward and not just the panel.
    world().Advance(10);
    EXPECT_EQ(gateway->rewards.size(), 1u);
}

TEST_F(PublisherLayerTest, SimulatedCardsCanBeSkippedAndNeverReward) {
    auto& layer = Install(std::make_unique<desktop::SimulatedPublisher>());
    for (const char* method : {"ShowAD_YS", "ShowAD_Video", "ShowAD_Panel", "ShowAD_Test"}) {
        android::CallActivity(world(), method);
        EXPECT_EQ(layer.showing(), desktop::SimulatedPublisher::Showing::Card) << method;
        EXPECT_TRUE(layer.closeButton()->Click()) << method;
        EXPECT_EQ(layer.showing(), desktop::SimulatedPublisher::Showing::Nothing) << method;
    }
    android::CallActivity(world(), "ShowAD_Video");
    // Left alone, a card goes away by itself; 3.1 s is just past its time.
    world().Advance(3.1f);
    EXPECT_EQ(layer.showing(), desktop::SimulatedPublisher::Showing::Nothing);
    EXPECT_TRUE(gateway->rewards.empty());
}

TEST_F(PublisherLayerTest, SimulatedControlQueriesShowThePagesAndHideDeregistration) {
    Install(std::make_unique<desktop::SimulatedPublisher>());
    android::CallActivity(world(), "SetPolicy", {"PolicyButton", "setPolicy", "-1"});
    android::CallActivity(world(), "SetZhuXiao", {"PolicyButton", "setPolicy", "1"});
    Frames(1);
    // The answers are not echoes of the third argument: the call with "-1" is answered "1" and the
    // call with "1" is answered "-1". Both arrive in one frame, in the order of the calls.
    EXPECT_EQ(button->policy, (std::vector<std::string>{"1", "-1"}));
}

TEST_F(PublisherLayerTest, SimulatedPagesStayUntilClosed) {
    auto& layer = Install(std::make_unique<desktop::SimulatedPublisher>());
    for (const char* method : {"Policy", "MoreGame"}) {
        EXPECT_TRUE(android::CallActivity(world(), method)) << method;
        EXPECT_EQ(layer.showing(), desktop::SimulatedPublisher::Showing::Page) << method;
        // Far beyond the time at which a card or a video would have closed itself.
        world().Advance(30);
        EXPECT_EQ(layer.showing(), desktop::SimulatedPublisher::Showing::Page) << method;
        EXPECT_TRUE(layer.closeButton()->Click()) << method;
        EXPECT_EQ(layer.showing(), desktop::SimulatedPublisher::Showing::Nothing) << method;
    }
    EXPECT_TRUE(gateway->rewards.empty());
}

TEST_F(PublisherLayerTest, TheFlagWinsOverTheSettingWhichWinsOverTheDefault) {
    struct Case {
        const char* flag;
        const char* setting;  // null: not set
        // Empty means the flag was refused. An unknown flag doesn't fall back to the setting,
        // whereas an unknown setting does fall back to Simulate.
        std::optional<PublisherMode> expected;
    } cases[] = {
        {"", nullptr, PublisherMode::Simulate},
        {"", "off", PublisherMode::Off},
        {"", "script", PublisherMode::Script},
        {"", "bogus", PublisherMode::Simulate},
        {"simulate", "off", PublisherMode::Simulate},
        {"off", nullptr, PublisherMode::Off},
        {"bogus", "off", std::nullopt},
    };
    for (const Case& c : cases) {
        // Settings outlast a case, so without this a stored "off" would still apply in the next
        // case that sets none.
        engine::Settings().DeleteAll();
        if (c.setting) engine::Settings().SetString(desktop::kPublisherSettingKey, c.setting);
        EXPECT_EQ(desktop::ChoosePublisherMode(c.flag), c.expected)
            << c.flag << " / " << (c.setting ? c.setting : "-");
    }
}

}  // namespace
