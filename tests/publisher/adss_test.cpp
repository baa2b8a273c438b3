/*
 * Tests the gateway object through which game code asks the platform layer for ads and other
 * services. A scripted publisher stands in as the activity and records the name and arguments of
 * the calls it receives; a test can also make it send an answer to a named object, which is how
 * rewards come back. The gateway is fetched through Ins with the world, and its reward action is a
 * field that callers set before asking for a video.
 */
#include "publisher/adss.h"

#include <gtest/gtest.h>

#include "platform/desktop/publisher.h"
#include "testkit/testkit.h"

namespace {

class AdssTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().RegisterScene("Home", [](engine::World&, engine::Scene&) {});
        world().RegisterScene("Essential", [](engine::World&, engine::Scene&) {});
        ASSERT_TRUE(world().LoadSceneNow("Home"));
        auto owned = std::make_unique<desktop::ScriptedPublisher>();
        // Kept for inspecting calls; the bridge takes over ownership two lines down.
        layer = owned.get();
        android::Bridge::Of(world()).SetActivity(std::move(owned));
    }
    desktop::ScriptedPublisher* layer = nullptr;
};

TEST_F(AdssTest, InsIsOneSurvivingGatewayNamedADSS) {
    ADSS* first = ADSS::Ins(world());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->go().name, "ADSS");
    EXPECT_EQ(ADSS::Ins(world()), first);
    // Changing scenes would normally remove the objects of the old one, so getting the same
    // pointer back shows that the gateway is carried over.
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    EXPECT_EQ(ADSS::Ins(world()), first);
    EXPECT_EQ(world().FindObjectsOfType<ADSS>().size(), 1u);
}

TEST_F(AdssTest, EachOperationCallsItsActivityMethod) {
    struct Case {
        // A pointer to member lets one loop run operations that share the same signature.
        void (ADSS::*op)();
        const char* method;
    } cases[] = {
        {&ADSS::ShowCustomAd, "ShowAD_YS"},
        {&ADSS::ShowAD_JL, "ShowAD_JL"},
        {&ADSS::ShowRewardVideoAd, "ShowAD_JL"},
        {&ADSS::ShowAD_Video, "ShowAD_Video"},
        {&ADSS::ShowAD_Panel, "ShowAD_Panel"},
        {&ADSS::ShowAD_Test, "ShowAD_Test"},
        {&ADSS::StartGame, "StartGame"},
        {&ADSS::GameExit, "GameExit"},
        {&ADSS::CleanPackageData, "CleanPackageData"},
    };
    for (const Case& c : cases) {
        (ADSS::Ins(world())->*c.op)();
        ASSERT_FALSE(layer->calls().empty());
        EXPECT_EQ(layer->calls().back().method, c.method);
        EXPECT_TRUE(layer->calls().back().args.empty());
    }
    // Two rows end in the same activity method, so the total is compared as well: one call per
    // operation, and none made by Ins itself.
    EXPECT_EQ(layer->calls().size(), std::size(cases));
}

TEST_F(AdssTest, TheLastRegisteredRewardRunsOncePerCallbackAndOnlyThen) {
    int first = 0, second = 0;
    ADSS* gateway = ADSS::Ins(world());
    gateway->rewardCallback = [&] { ++first; };
    gateway->ShowRewardVideoAd();
    ASSERT_TRUE(layer->SkipRewardedVideo());  // no answer comes for the first request
    // Replaces the first action while its request is still unanswered. Later answers carry nothing
    // to tell the requests apart, so they go to whatever is registered when they arrive.
    gateway->rewardCallback = [&] { ++second; };
    gateway->ShowRewardVideoAd();
    Frames(30);
    EXPECT_EQ(first + second, 0);  // asking is not watching

    layer->Answer("ADSS", "RVCallBack", "1");
    layer->Answer("ADSS", "RVCallBack", "1");
    Frames(1);
    EXPECT_EQ(first, 0);
    // Running the action does not clear it: two answers after a single new request run it twice.
    EXPECT_EQ(second, 2);
}

TEST_F(AdssTest, WithoutALayerNoRewardEverComes) {
    ADSS* gateway = ADSS::Ins(world());
    int granted = 0;
    gateway->rewardCallback = [&] { ++granted; };
    desktop::InstallPublisher(world(), desktop::PublisherMode::Off);
    gateway->ShowRewardVideoAd();
    Frames(600);
    EXPECT_EQ(granted, 0);
}

}  // namespace
