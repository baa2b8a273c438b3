// The lobby's gift, publisher controls and chests, and the managers that the driving scene adds,
// on the real scenes.
#include <gtest/gtest.h>

#include "content/hud/rate_popup.h"
#include "content/scenes.h"
#include "content/scenes_front/lobby_parts.h"
#include "core/bus_sim_free_gift.h"
#include "core/money_manager.h"
#include "core/notification_manager.h"
#include "core/rate_manager.h"
#include "platform/desktop/publisher.h"
#include "platform/save.h"
#include "testkit/testkit.h"

namespace {

namespace lobby = content::lobby;

// The lobby is loaded under a fixed clock and a simulated publisher, and each test starts from
// that running scene. Buttons are found by name and clicked, and the results are read from labels,
// the wallet, the settings or the publisher's own state. The managers are reached through their
// static instances, and one test follows them from the lobby into the driving scene. The clock is
// shared state beyond the world, so it is released again after each test.
class LobbyTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
        desktop::InstallPublisher(world(), desktop::PublisherMode::Simulate);
        // The clock is fixed before the scene loads, so everything in it starts from the same
        // moment and the countdown can be compared to the second.
        local_time::SetFixedNow(local_time::Make(2026, 12, 24, 10, 0, 0));
        ASSERT_TRUE(world().LoadSceneNow("Home"));
        Frames(3);
    }
    void TearDown() override {
        // Without this, the fixed time would carry over into later tests in the same process.
        local_time::SetFixedNow(std::nullopt);
        WorldTest::TearDown();
    }
    engine::GameObject* Find(std::string_view name) { return world().Find(name); }
    // Gives null both for a missing object and for one without a button, so callers can assert on
    // a single result.
    engine::Button* ButtonOf(std::string_view name) {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
};

TEST_F(LobbyTest, TheGiftButtonPaysIntoTheWalletAndCountsDown) {
    ASSERT_NE(FreeGift::Instance, nullptr);
    engine::Button* gift = ButtonOf(lobby::kGiftButton);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->interactable);
    EXPECT_TRUE(gift->go().Find("ImageVideo")->activeSelf());
    // The wallet is checked as a difference from its earlier value, the label below as the full
    // total.
    const int before = MoneyManager::Money();
    ASSERT_TRUE(gift->Click());
    EXPECT_EQ(MoneyManager::Money(), before + lobby::kGiftAmount);
    EXPECT_EQ(Find(lobby::kMoneyLabel)->Find("Amount")->GetComponent<engine::Text>()->text, "15,000");
    // The countdown text is read only after a frame has run. As the clock stands still, that frame
    // takes nothing off the full three hours.
    Frames(1);
    engine::GameObject* timer = Find(lobby::kGiftTimer);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Find("CountDown")->GetComponent<engine::Text>()->text, "03:00:00");
    // While the countdown runs the click is refused, so the gift cannot be taken twice.
    EXPECT_FALSE(gift->Click());
}

TEST_F(LobbyTest, ThePublishersControlsFollowTheSimulatedLayer) {
    Frames(1);
    EXPECT_NE(Find(lobby::kPolicyButton), nullptr);
    EXPECT_NE(Find(lobby::kMoreGameButton), nullptr);
    EXPECT_EQ(Find(lobby::kZhuXiaoButton), nullptr);  // hidden: deregistration would clear the data
    EXPECT_EQ(Find(lobby::kEmailLabel)->GetComponent<engine::Text>()->text, "客服邮箱：kefu@biskota.example");
    ASSERT_TRUE(ButtonOf(lobby::kPolicyButton)->Click());
    // The cast is valid only because SetUp installed the publisher in Simulate mode.
    auto* layer = static_cast<desktop::SimulatedPublisher*>(android::Bridge::Of(world()).activity());
    EXPECT_EQ(layer->showing(), desktop::SimulatedPublisher::Showing::Page);
    // The page is closed before the chests open, so that the card seen later can only come from
    // opening them.
    layer->Close();

    // The panel cannot be found until the chests button is clicked, so it is looked up again
    // afterwards.
    EXPECT_EQ(Find(lobby::kChestPanel), nullptr);
    ASSERT_TRUE(ButtonOf(lobby::kChestsButton)->Click());
    ASSERT_NE(Find(lobby::kChestPanel), nullptr);
    EXPECT_EQ(layer->showing(), desktop::SimulatedPublisher::Showing::Card);  // the ad panel on opening
    Frames(1);
    EXPECT_EQ(Find(lobby::kChestGroup)->childCount(), 9);
    EXPECT_TRUE(Find(lobby::kConsentBanner)->activeSelf());
}

TEST_F(LobbyTest, TheReminderManagerStaysIntoTheDrivingSceneWhichHoldsTheRatePrompt) {
    // This pointer is kept across the scene change and compared later: the same address and a
    // count of one show that the manager survived and the driving scene brought no second one.
    NotificationManager* reminders = NotificationManager::Instance;
    ASSERT_NE(reminders, nullptr);
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    Frames(3);
    EXPECT_EQ(NotificationManager::Instance.get(), reminders);
    EXPECT_EQ(world().FindObjectsOfType<NotificationManager>().size(), 1u);
    ASSERT_NE(RateManager::Instance, nullptr);
    engine::GameObject* popup = RateManager::Instance->ratePopup;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, content::hud::kRatePopup);
    // In this state the check must leave the popup closed, which is why the test opens it by hand
    // to reach its buttons.
    RateManager::Check();
    EXPECT_FALSE(popup->activeSelf());
    // The popup's buttons store the answers.
    popup->SetActive(true);
    // One click has three effects: the answer is stored, the counter is set to 5 and the popup
    // closes.
    ASSERT_TRUE(popup->FindDeep("RateLaterButton")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(engine::Settings().GetString("Rate"), "Later");
    EXPECT_EQ(RateManager::Instance->rateCounter, 5);
    EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
