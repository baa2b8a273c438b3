// The publisher's show-or-hide controls, buttons, start page, data-service consent and timed popup.

#include <gtest/gtest.h>

#include "core/settings_keys.h"
#include "platform/desktop/publisher.h"
#include "platform/save.h"
#include "publisher/adss.h"
#include "publisher/bao_xiang_click.h"
#include "publisher/email_manager.h"
#include "publisher/home_src.h"
#include "publisher/hw_zhu_xiao.h"
#include "publisher/more_game_manager.h"
#include "publisher/policy_manager.h"
#include "publisher/show_ad.h"
#include "publisher/vivo_start.h"
#include "publisher/zapr_data_service.h"
#include "publisher/zapr_manager.h"
#include "publisher/zapr_ui_utils.h"
#include "testkit/testkit.h"

namespace {

// Searches the last 200 log lines only, so it should be asked soon after the action that writes
// the line.
bool LogHas(std::string_view text) {
    for (const std::string& line : engine::log::Tail(200))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Members are public because the lambdas in the first test's table reach them through a reference
// to this class, which protected access would not allow even from a derived test.
class PublisherPagesTest : public testkit::WorldTest {
  public:
    void SetUp() override {
        WorldTest::SetUp();
        // The order of registration gives the build numbers, counted from zero: Splash 0, Loading
        // 1, Home 2, Essential 3. The start page test depends on Home being number 2.
        for (const char* name : {"Splash", "Loading", "Home", "Essential"})
            world().RegisterScene(name, [](engine::World&, engine::Scene&) {});
        ASSERT_TRUE(world().LoadSceneNow("Splash"));
        auto owned = std::make_unique<desktop::ScriptedPublisher>();
        layer = owned.get();
        android::Bridge::Of(world()).SetActivity(std::move(owned));
    }
    // A button carrying the control, woken with its scene data in place.
    template <class Control>
    Control* MakeControl(const char* name) {
        // The name is more than a label here: the publisher addresses its answers to an object by
        // it.
        engine::GameObject* o = world().CreateObject(name);
        o->SetActive(false);
        o->AddComponent<engine::Button>();
        auto* control = o->AddComponent<Control>();
        o->SetActive(true);
        return control;
    }
    int Calls(const char* method) const { return layer->CountCalls(method); }
    desktop::ScriptedPublisher* layer = nullptr;
};

TEST_F(PublisherPagesTest, EachButtonAsksOnEveryEnableHidesOnMinusOneAndClicksOnce) {
    // For each control: how to build it, the activity method it asks on enabling, the method that
    // receives the answer, and the activity method its click calls.
    struct Case {
        std::function<engine::Component*(PublisherPagesTest&)> make;
        const char* query;
        const char* answer;
        const char* clickCall;
    } cases[] = {
        {[](PublisherPagesTest& t) { return t.MakeControl<PolicyManager>("PolicyButton"); }, "SetPolicy",
         "setPolicy", "Policy"},
        {[](PublisherPagesTest& t) { return t.MakeControl<MoreGameManager>("MoreGameButton"); },
         "SetMoreGame", "setMoreGame", "MoreGame"},
        {[](PublisherPagesTest& t) { return t.MakeControl<HWZhuXiao>("ZhuXiaoButton"); }, "SetZhuXiao",
         "setZhuXiao", "CleanPackageData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        engine::Component* control = c.make(*this);
        engine::GameObject& obj = control->go();
        ASSERT_FALSE(layer->calls().empty());
        EXPECT_EQ(layer->calls().back().method, c.query);
        // The request carries the object's own name and the method to call back, which is what
        // lets one publisher answer several controls.
        EXPECT_EQ(layer->calls().back().args, (std::vector<std::string>{obj.name, c.answer, "-1"}));

        // Enabled again: asked again, but the click action is added once.
        obj.SetActive(false);
        obj.SetActive(true);
        // One request came from the first activation inside make and one from the second just
        // above.
        EXPECT_EQ(Calls(c.query), 2);
        ASSERT_TRUE(obj.GetComponent<engine::Button>()->Click());
        // A click action added again on the second enabling would make this 2.
        EXPECT_EQ(Calls(c.clickCall), 1);

        layer->Answer(obj.name, c.answer, "0");
        Frames(1);
        EXPECT_TRUE(obj.activeSelf());  // any other answer keeps it
        layer->Answer(obj.name, c.answer, "-1");
        Frames(1);
        EXPECT_FALSE(obj.activeSelf());
        EXPECT_TRUE(LogHas("隐藏" + obj.name));
    }
}

TEST_F(PublisherPagesTest, TheEmailLabelShowsTheMailboxAndTakesNoClicks) {
    auto* email = MakeControl<EmailManager>("EmailLabel");
    // The label is set only after the control has woken and sent its request, so it has to be in
    // place by the time an answer arrives, not before.
    email->EmailNum = email->go().AddComponent<engine::Text>();
    auto* button = email->go().GetComponent<engine::Button>();
    EXPECT_FALSE(button->enabled());
    // Switched on by hand so that the next activation has something to undo; otherwise the check
    // below would pass even if enabling did nothing.
    button->SetEnabled(true);
    email->go().SetActive(false);
    email->go().SetActive(true);
    EXPECT_FALSE(button->enabled());  // switched off at every enabling
    EXPECT_EQ(layer->calls().back().args, (std::vector<std::string>{"EmailLabel", "setEmail", "-1"}));

    layer->Answer("EmailLabel", "setEmail", "kefu");
    Frames(1);
    // The answer brings only the mailbox name. The prefix and the domain are added on the game's
    // side.
    EXPECT_EQ(email->EmailNum->text, std::string("客服邮箱：kefu") + EmailManager::kMailDomain);
    layer->Answer("EmailLabel", "setEmail", "-1");
    Frames(1);
    EXPECT_FALSE(email->go().activeSelf());
}

TEST_F(PublisherPagesTest, WithoutALayerTheControlsKeepTheirSceneState) {
    desktop::InstallPublisher(world(), desktop::PublisherMode::Off);
    auto* policy = MakeControl<PolicyManager>("PolicyButton");
    // Time for an answer to arrive, if there were one. With none, the control is neither hidden
    // nor changed.
    Frames(10);
    EXPECT_TRUE(policy->go().activeSelf());
    EXPECT_TRUE(policy->go().GetComponent<engine::Button>()->Click());  // swallowed, nothing breaks
}

TEST_F(PublisherPagesTest, TheSimulatedLayerShowsThePolicyPageAndHidesDeregistration) {
    // This publisher answers requests by itself, so the test sends none and only lets a frame pass
    // for the answers to take effect.
    desktop::InstallPublisher(world(), desktop::PublisherMode::Simulate);
    auto* policy = MakeControl<PolicyManager>("PolicyButton");
    auto* account = MakeControl<HWZhuXiao>("ZhuXiaoButton");
    Frames(1);
    EXPECT_TRUE(policy->go().activeSelf());
    EXPECT_FALSE(account->go().activeSelf());
    ASSERT_TRUE(policy->go().GetComponent<engine::Button>()->Click());
    // The bridge hands out the general activity type. The cast holds only because Simulate mode
    // was installed above.
    auto* simulated = static_cast<desktop::SimulatedPublisher*>(android::Bridge::Of(world()).activity());
    EXPECT_EQ(simulated->showing(), desktop::SimulatedPublisher::Showing::Page);
}

TEST_F(PublisherPagesTest, ShowADButtonsCallTheGatewayAndItsVideoRewardsNothing) {
    engine::GameObject* o = world().CreateObject("AdButton");
    o->SetActive(false);
    auto* ad = o->AddComponent<ShowAD>();
    // Set while the object is inactive, because the flag is consulted on enabling.
    ad->isEnableShow = true;
    o->SetActive(true);
    EXPECT_EQ(Calls("ShowAD_Panel"), 1);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Calls("ShowAD_Panel"), 2);

    ad->ShowYS();
    ad->ShowCustomAd();
    ad->ShowAD_Test();
    ad->StartGame();
    ad->CleanPackageData();
    // ShowYS and ShowCustomAd both end in the same activity method, hence two calls.
    EXPECT_EQ(Calls("ShowAD_YS"), 2);
    EXPECT_EQ(Calls("ShowAD_Test"), 1);
    EXPECT_EQ(Calls("StartGame"), 1);
    EXPECT_EQ(Calls("CleanPackageData"), 1);

    int granted = 0;
    // Registered straight on the gateway, as another part of the game might do, to see whether
    // Show_JL leaves it standing.
    ADSS::Ins(world())->rewardCallback = [&] { ++granted; };
    ad->Show_JL();
    ASSERT_TRUE(layer->WatchRewardedVideo());
    Frames(1);
    EXPECT_EQ(granted, 0);  // the earlier reward was replaced by none

    ad->首页();
    // The change of scene is requested by the call and has taken effect once a frame has run.
    Frames(1);
    EXPECT_NE(world().GetScene("Home"), nullptr);
}

TEST_F(PublisherPagesTest, TheHomePageStartsTheSceneAfterTheSavedLevel) {
    // With no level saved the number counts as 0, so the next scene is "1".
    EXPECT_EQ(homeSrc::NextLevelScene(), "1");
    engine::Settings().SetInt(SettingsKeys::LEVEL, 2);
    EXPECT_EQ(homeSrc::NextLevelScene(), "3");
    // The largest 32-bit int. Adding one in that type would overflow, so the sum has to be formed
    // in a wider one to give 2147483648.
    engine::Settings().SetInt(SettingsKeys::LEVEL, 2147483647);
    EXPECT_EQ(homeSrc::NextLevelScene(), "2147483648");
    auto* home = world().CreateObject("Home")->AddComponent<homeSrc>();
    home->开始游戏();  // no such scene in the build: a log line, nothing else
    Frames(1);
    EXPECT_NE(world().GetScene("Splash"), nullptr);
}

TEST_F(PublisherPagesTest, StartPageZeroMovesOnAfterTwoSecondsAnyOtherWaitsForAgree) {
    engine::GameObject* o = world().CreateObject("VivoStart");
    o->SetActive(false);
    o->AddComponent<VivoStart>()->m_index = 1;
    o->SetActive(true);
    // Well past the two seconds after which page zero would have moved on, so the page is really
    // waiting.
    world().Advance(5);
    EXPECT_NE(world().GetScene("Splash"), nullptr);
    o->GetComponent<VivoStart>()->Agree();
    Frames(1);
    EXPECT_NE(world().GetScene("Home"), nullptr);  // build number 2

    ASSERT_TRUE(world().LoadSceneNow("Splash"));
    // Added to an active object with m_index left at its default, which takes the timed path;
    // nobody calls Agree here.
    world().CreateObject("VivoStart")->AddComponent<VivoStart>();
    world().Advance(1.9f);
    EXPECT_NE(world().GetScene("Splash"), nullptr);
    // Brings the total to 2.1 seconds, so the two checks enclose the two-second mark.
    world().Advance(0.2f);
    EXPECT_NE(world().GetScene("Home"), nullptr);
}

TEST_F(PublisherPagesTest, TheDataServiceStartsOnlyOnceConsentIsSaved) {
    // Each call stands for one opening of the game: a new manager with its own consent object,
    // hidden at first so that finding it active means the manager showed it. The saved consent is
    // all that passes from one to the next.
    auto make = [&] {
        engine::GameObject* o = world().CreateObject("ZaprManager");
        o->SetActive(false);
        auto* m = o->AddComponent<ZaprManager>();
        m->zaprPermission = world().CreateObject("Consent");
        m->zaprPermission->SetActive(false);
        o->SetActive(true);
        Frames(1);
        return m;
    };
    ZaprManager* first = make();
    EXPECT_TRUE(first->zaprPermission->activeSelf());
    ASSERT_NE(first->zapr, nullptr);
    // The service object already exists without consent; it is only starting it that has to wait.
    EXPECT_FALSE(first->zapr->started());
    first->PermitionGranted();
    EXPECT_FALSE(first->zaprPermission->activeSelf());
    EXPECT_EQ(save::Store().LoadBool("ZAPR"), true);
    EXPECT_FALSE(first->zapr->started());  // from the next opening on

    // Finds the consent saved through the first manager, so it keeps the question hidden and
    // starts the service on its own.
    ZaprManager* next = make();
    EXPECT_FALSE(next->zaprPermission->activeSelf());
    EXPECT_TRUE(next->zapr->started());
}

TEST_F(PublisherPagesTest, TheInterfaceHelperGetsTheActivityOnlyWhenThereIsOne) {
    auto* withLayer = world().CreateObject("Zapr")->AddComponent<ZaprUiUtils>();
    withLayer->updateUi();
    EXPECT_EQ(withLayer->utils.updates, 1);
    // Removes the activity altogether, so the second helper has nothing to pass on and its update
    // count stays at 0.
    android::Bridge::Of(world()).SetActivity(nullptr);
    auto* without = world().CreateObject("Zapr2")->AddComponent<ZaprUiUtils>();
    without->updateUi();
    EXPECT_EQ(without->utils.updates, 0);
}

TEST_F(PublisherPagesTest, TheTimedPopupRunsItsSliderDownAndClosesAfterFiveSeconds) {
    engine::GameObject* o = world().CreateObject("Popup");
    o->SetActive(false);
    auto* popup = o->AddComponent<BaoXiangClick>();
    popup->m_slider = o->AddComponent<engine::Slider>();
    // Begins at the full value, from which the countdown is measured: one second later it should
    // read about 0.5.
    popup->m_slider->SetValueWithoutNotify(1);
    int raised = 0, acted = 0;
    popup->ue.AddBound([&] { ++raised; });
    popup->act = [&] { ++acted; };
    o->SetActive(true);
    world().Advance(1);
    EXPECT_NEAR(popup->m_slider->value(), 0.5f, 0.02f);
    popup->BtnClick();  // changes nothing
    // 4.9 seconds in all, just short of the close; the next step takes it to 5.1.
    world().Advance(3.9f);
    EXPECT_FALSE(o->destroyed());
    world().Advance(0.2f);
    // Asked by name instead of through o, since the object is expected to be destroyed by now.
    EXPECT_EQ(world().Find("Popup"), nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(acted, 1);
}

}  // namespace
