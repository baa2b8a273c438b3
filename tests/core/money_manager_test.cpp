/*
 * Checks a wallet through payments, earnings, shortages and rewarded-video packages. The amount
 * exists twice, as the live field money and as the value saved under MONEY_KEY, and tests change
 * one without the other to show which of them a call reads or writes. SetUp installs the stores,
 * sounds and scripted layer; after that MakeWallet builds a wallet, or a test leaves it out to try
 * the static calls alone. Labels, recorded sounds and the spent total are then compared with both
 * amounts.
 */
#include "core/money_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "content/wallet/wallet_panels.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "platform/desktop/publisher.h"
#include "traffic/my_helper.h"
#include "trip_fixture.h"

namespace {

using engine::GameObject;

// A wallet as the game builds it (the interface prefab), in a scene, with a scripted publisher layer.
class MoneyManagerTest : public triptest::StoreTest {
  protected:
    void SetUp() override {
        // Installs the in-memory stores and the recording sound backend, so it has to come before
        // anything is saved or played.
        StoreTest::SetUp();
        // Both scenes are registered empty, so a wallet is there only when a test builds one, and
        // loading the other scene removes it.
        world().RegisterScene("Home", [](engine::World&, engine::Scene&) {});
        world().RegisterScene("Essential", [](engine::World&, engine::Scene&) {});
        ASSERT_TRUE(world().LoadSceneNow("Home"));
        auto owned = std::make_unique<desktop::ScriptedPublisher>();
        // Taken before the move below, because the bridge owns the layer from then on.
        layer = owned.get();
        android::Bridge::Of(world()).SetActivity(std::move(owned));
    }

    // The amount is saved before building, since the wallet loads it when it is enabled. With
    // nullopt the key stays absent. Sounds recorded during the build are dropped, so Played()
    // starts out empty.
    MoneyManager* MakeWallet(std::optional<int> saved) {
        if (saved) store().Save(MoneyManager::MONEY_KEY, *saved);
        wallet = content::BuildWallet(world());
        sounds->played.clear();
        return wallet;
    }
    // Reads the store and not the wallet, which separates a saved change from a live one; empty as
    // long as the key was never written.
    std::optional<int> Saved() { return store().LoadInt(MoneyManager::MONEY_KEY); }
    std::vector<std::string> Played() {
        std::vector<std::string> items;
        for (const auto& s : sounds->played) items.push_back(s.item);
        return items;
    }
    // The index of the one package offer shown, -1 for none, -2 when several are.
    int ShownOffer() const {
        // Uses activeSelf, so the offer can be read even while the panel around the buttons is
        // hidden. Once the result is -2, further active buttons keep it there.
        int shown = -1;
        for (std::size_t i = 0; i < wallet->IAPButton.size(); ++i)
            if (wallet->IAPButton[i]->go().activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    bool PanelShown() const { return wallet->notEnoughMoneyGO->activeInHierarchy(); }

    // Owned by the bridge; kept here only to script answers and count calls.
    desktop::ScriptedPublisher* layer = nullptr;
    // Belongs to the scene it was built in, so it must not be followed after a scene change.
    MoneyManager* wallet = nullptr;
};

TEST_F(MoneyManagerTest, AFreshProfileStartsWithTenThousandSavedAndShown) {
    ASSERT_FALSE(Saved());
    EXPECT_EQ(MoneyManager::Money(), 10000);  // the default, before any wallet exists
    MakeWallet(std::nullopt);
    EXPECT_EQ(MoneyManager::_Instance.get(), wallet);
    EXPECT_EQ(wallet->money, 10000);
    // Building the wallet is what writes the default: the key was still absent before.
    EXPECT_EQ(Saved(), 10000);
    EXPECT_EQ(wallet->moneyLabel->text, "10,000");
    EXPECT_EQ(wallet->moneyLabel2->text, "10,000");
    EXPECT_FALSE(wallet->moneyGO->activeSelf());
    EXPECT_FALSE(PanelShown());
}

TEST_F(MoneyManagerTest, EachWalletLoadsTheSavedAmountWhenEnabled) {
    MakeWallet(1234567);
    EXPECT_EQ(wallet->money, 1234567);
    EXPECT_EQ(wallet->moneyLabel->text, "1,234,567");

    store().Save(MoneyManager::MONEY_KEY, 42);  // another scene's wallet saved meanwhile
    // Switching the object off and on makes the wallet load again, replacing the live 1234567 with
    // the stored 42.
    wallet->go().SetActive(false);
    wallet->go().SetActive(true);
    EXPECT_EQ(wallet->money, 42);
    EXPECT_EQ(wallet->moneyLabel->text, "42");
}

// The offer follows the shortage, not the price: a price of 1000000 with 999999 held lacks 1 and
// gets package 0, while 500000 with nothing held gets package 1. From a shortage of 5000000 on
// there is no offer, but the message still appears. With -5 held and INT_MAX asked, the plain
// difference would be 2147483652, more than an int holds, and the message stops at 2147483647.
TEST_F(MoneyManagerTest, ARefusedPaymentTellsTheShortageAndOffersOnePackage) {
    MakeWallet(700);
    struct Case {
        int held, price;
        const char* message;
        int offer;  // index into IAPValue, -1 for none
    } cases[] = {
        {700, 1000, " 您还缺<color=red>300</color>", 0},
        {0, 600000, " 您还缺<color=red>600000</color>", 1},
        {0, 500000, " 您还缺<color=red>500000</color>", 1},  // exactly a package's amount skips it
        {100, 2500100, " 您还缺<color=red>2500000</color>", 3},
        {0, 4999999, " 您还缺<color=red>4999999</color>", 3},
        {0, 5000000, " 您还缺<color=red>5000000</color>", -1},
        {1, INT_MAX, " 您还缺<color=red>2147483646</color>", -1},
        {999999, 1000000, " 您还缺<color=red>1</color>", 0},
        {-5, INT_MAX, " 您还缺<color=red>2147483647</color>", -1},  // an edited store cannot overflow it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // Store and live amount are set together, as nothing reloads the wallet between cases and
        // both must be unchanged after the refusal.
        store().Save(MoneyManager::MONEY_KEY, c.held);
        wallet->money = c.held;
        // Without this the panel opened by the previous case would satisfy the check below.
        wallet->notEnoughMoneyGO->SetActive(false);
        sounds->played.clear();

        EXPECT_FALSE(MoneyManager::UseMoney(c.price));
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(wallet->notEnoughLabel->text, c.message);
        EXPECT_EQ(ShownOffer(), c.offer);
        EXPECT_EQ(wallet->money, c.held);
        EXPECT_EQ(Saved(), c.held);
        EXPECT_TRUE(Played().empty());
        EXPECT_EQ(EasySaveManager::MoneySpent(), 0);
    }
}

TEST_F(MoneyManagerTest, APaymentIsTakenSavedShownAndCountedAsSpent) {
    MakeWallet(10000);
    // The cases form a chain, each paying from what the last one left: 10000 - 2500 = 7500, then
    // 7500 - 0, then 7500 - 7500 = 0. A price of 0 counts as a payment and plays the sound too.
    struct Case {
        int price, left;
        const char* label;
    } cases[] = {{2500, 7500, "7,500"}, {0, 7500, "7,500"}, {7500, 0, "0"}};
    // Running total, because the spent counter adds up over payments: 2500, 2500, 10000.
    int spent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        sounds->played.clear();
        EXPECT_TRUE(MoneyManager::UseMoney(c.price));
        spent += c.price;
        EXPECT_EQ(wallet->money, c.left);
        EXPECT_EQ(Saved(), c.left);
        EXPECT_EQ(wallet->moneyLabel->text, c.label);
        EXPECT_EQ(Played(), std::vector<std::string>{"Use_Money"});
        EXPECT_EQ(EasySaveManager::MoneySpent(), spent);
    }
    EXPECT_FALSE(PanelShown());
}

// Results are held between 0 and 999999999: 999999998 + 5 is cut to the upper limit, and 300 -
// 1000 ends at 0 instead of -700.
TEST_F(MoneyManagerTest, EarningsAreSavedShownAndKeptWithinTheLimits) {
    MakeWallet(0);
    struct Case {
        int held, earned, result;
        const char* label;
    } cases[] = {
        {999999998, 5, 999999999, "999,999,999"},
        {999999999, INT_MAX, 999999999, "999,999,999"},  // no overflow on the way to the limit
        {0, 1500, 1500, "1,500"},
        {300, -1000, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earned);
        // Only the live amount is set, so the store still has the previous case's result. In the
        // last case that is 1500, and ending at 0 rather than 500 shows that GetMoney adds to the
        // live amount.
        wallet->money = c.held;
        sounds->played.clear();
        MoneyManager::GetMoney(c.earned);
        EXPECT_EQ(wallet->money, c.result);
        EXPECT_EQ(Saved(), c.result);
        EXPECT_EQ(wallet->moneyLabel->text, c.label);
        EXPECT_EQ(wallet->moneyLabel2->text, c.label);
        EXPECT_EQ(Played(), std::vector<std::string>{"Get_Money"});
    }
    // The negative earning took money away but is not counted as spent.
    EXPECT_EQ(EasySaveManager::MoneySpent(), 0);
}

TEST_F(MoneyManagerTest, EnoughMoneyOnlyLooksAndShowsTheLastMessage) {
    MakeWallet(700);
    EXPECT_FALSE(MoneyManager::UseMoney(1000));  // sets the message and the 500000 offer
    wallet->notEnoughMoneyGO->SetActive(false);
    sounds->played.clear();

    // Holding exactly the price is enough, hence 700 passes and 701 fails.
    struct Case {
        int price;
        bool enough;
    } cases[] = {{0, true}, {699, true}, {700, true}, {701, false}, {9000000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        wallet->notEnoughMoneyGO->SetActive(false);
        EXPECT_EQ(MoneyManager::EnoughMoney(c.price), c.enough);
        EXPECT_EQ(PanelShown(), !c.enough);
        // EnoughMoney opens the panel without rewriting it, so even a price of 9000000 shows the
        // 300 left by the refused payment.
        EXPECT_EQ(wallet->notEnoughLabel->text, " 您还缺<color=red>300</color>");
        EXPECT_EQ(ShownOffer(), 0);
        EXPECT_EQ(wallet->money, 700);
        EXPECT_EQ(Saved(), 700);
        EXPECT_EQ(wallet->moneyLabel->text, "700");
    }
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(EasySaveManager::MoneySpent(), 0);
}

TEST_F(MoneyManagerTest, MoneyReadsTheStoreAndItsSetterOnlyTouchesTheWallet) {
    MakeWallet(5000);
    // The setter neither saves nor redraws, so three values differ from here on: 123 live, 5000 in
    // the store and 5,000 on the label.
    MoneyManager::Money(123);
    EXPECT_EQ(wallet->money, 123);
    EXPECT_EQ(MoneyManager::Money(), 5000);
    EXPECT_EQ(Saved(), 5000);
    EXPECT_EQ(wallet->moneyLabel->text, "5,000");
}

TEST_F(MoneyManagerTest, TheMoneyPanelShowsAFreshAmountAndHides) {
    MakeWallet(5000);
    // With 8000 live and 5000 stored, the label reveals that ShowMoney draws the live amount.
    MoneyManager::Money(8000);
    wallet->ShowMoney();
    EXPECT_TRUE(wallet->moneyGO->activeInHierarchy());
    EXPECT_EQ(wallet->moneyLabel->text, "8,000");
    wallet->HideMoney();
    EXPECT_FALSE(wallet->moneyGO->activeSelf());
}

TEST_F(MoneyManagerTest, EveryMoneyEpisodeShowsTheMoneyPanelWhileTheWalletIsEnabled) {
    MakeWallet(5000);
    // Makes the label stale, so the start of the transaction has to redraw it as well as open the
    // panel.
    MoneyManager::Money(6000);
    GameManager::StartTransaction();
    EXPECT_TRUE(wallet->moneyGO->activeInHierarchy());
    EXPECT_EQ(wallet->moneyLabel->text, "6,000");
    GameManager::EndTransaction();
    EXPECT_FALSE(wallet->moneyGO->activeSelf());

    // Enabling again adds the handlers once more, after disabling took them out.
    wallet->SetEnabled(false);
    GameManager::StartTransaction();
    EXPECT_FALSE(wallet->moneyGO->activeSelf());
    wallet->SetEnabled(true);
    // A count of 1 rules out handlers piling up, which would run the wallet's reaction several
    // times per transaction.
    EXPECT_EQ(GameManager::OnTransactionStart.Count(), 1u);
    EXPECT_EQ(GameManager::OnTransactionEnd.Count(), 1u);

    // A scene change takes the wallet and its handlers away.
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    EXPECT_EQ(GameManager::OnTransactionStart.Count(), 0u);
    GameManager::StartTransaction();  // nothing left to show
}

TEST_F(MoneyManagerTest, APackageIsCreditedOncePerWatchedVideo) {
    MakeWallet(700);
    // The refusal is needed to open the panel and bring up package 0; its button is not on screen
    // before.
    ASSERT_FALSE(MoneyManager::UseMoney(1000));
    GameObject* offer = wallet->IAPButton[0]->gameObject();
    ASSERT_TRUE(offer->activeInHierarchy());

    ASSERT_TRUE(wallet->IAPButton[0]->Click());
    EXPECT_EQ(layer->CountCalls("ShowAD_JL"), 1);
    Frames(30);
    EXPECT_EQ(wallet->money, 700);  // asking is not watching

    ASSERT_TRUE(layer->WatchRewardedVideo());
    Frames(1);
    // 700 + 500000 for package 0. The frames run afterwards show that one watched video is not
    // credited again later.
    EXPECT_EQ(wallet->money, 500700);
    EXPECT_EQ(Saved(), 500700);
    EXPECT_EQ(wallet->moneyLabel->text, "500,700");
    EXPECT_EQ(Played(), std::vector<std::string>{"Get_Money"});
    EXPECT_TRUE(PanelShown());  // the panel stays open
    Frames(30);
    EXPECT_EQ(wallet->money, 500700);

    // A second report of a watched video credits again; a skipped one credits nothing.
    layer->Answer("ADSS", "RVCallBack", "1");
    Frames(1);
    EXPECT_EQ(wallet->money, 1000700);
    wallet->BuyMoney(3);
    ASSERT_TRUE(layer->SkipRewardedVideo());
    Frames(30);
    EXPECT_EQ(wallet->money, 1000700);
    EXPECT_EQ(EasySaveManager::MoneySpent(), 0);
}

// 999000000 leaves room for 999999 below the limit, less than package 3 brings, so the credit is
// cut and not refused.
TEST_F(MoneyManagerTest, APackageIsCutAtTheLimitAndUnknownPackagesBuyNothing) {
    MakeWallet(999000000);
    wallet->BuyMoney(3);
    ASSERT_TRUE(layer->WatchRewardedVideo());
    Frames(1);
    EXPECT_EQ(wallet->money, MoneyManager::MAX_MONEY);

    // The ids just outside the valid range 0 to 3; neither may ask for a video.
    for (int id : {-1, 4}) {
        wallet->BuyMoney(id);
        EXPECT_EQ(layer->pendingRewardedVideos(), 0) << id;
    }
}

TEST_F(MoneyManagerTest, AVideoWatchedAfterASceneChangeCreditsTheNewScenesWallet) {
    MakeWallet(1000);
    wallet->BuyMoney(0);
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    EXPECT_EQ(MoneyManager::_Instance.get(), nullptr);
    // The new wallet loads the saved 1000, and the credit goes to whichever wallet is live when
    // the answer arrives: 1000 + 500000.
    MoneyManager* next = content::BuildWallet(world());

    ASSERT_TRUE(layer->WatchRewardedVideo());
    Frames(1);
    EXPECT_EQ(next->money, 501000);
    EXPECT_EQ(Saved(), 501000);
}

// MakeWallet is not called, so each call has to work on the store: 1000 + 500 = 1500, which
// refuses 1501 and pays 1500 down to 0. The refusals play no sound.
TEST_F(MoneyManagerTest, WithNoLiveWalletTheSavedAmountIsUsed) {
    store().Save(MoneyManager::MONEY_KEY, 1000);
    MoneyManager::GetMoney(500);
    EXPECT_EQ(Saved(), 1500);
    EXPECT_FALSE(MoneyManager::EnoughMoney(1501));
    EXPECT_FALSE(MoneyManager::UseMoney(1501));
    EXPECT_EQ(Saved(), 1500);
    EXPECT_TRUE(MoneyManager::UseMoney(1500));
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(EasySaveManager::MoneySpent(), 1500);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Get_Money", "Use_Money"}));
}

TEST_F(MoneyManagerTest, ThePanelsAreReachableByNameAndCloseByTheirButton) {
    MakeWallet(0);
    GameObject* root = wallet->gameObject();
    EXPECT_EQ(root->name, content::wallet::kRoot);
    // Both panels are still hidden here, so the lookup must find inactive children too.
    EXPECT_EQ(MyHelper::FindChild(root, std::string(content::wallet::kMoneyPanel)), wallet->moneyGO);
    EXPECT_EQ(MyHelper::FindChild(root, std::string(content::wallet::kNotEnoughPanel)),
              wallet->notEnoughMoneyGO);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MyHelper::FindChild(root, "Package" + std::to_string(i)),
                  wallet->IAPButton[i]->gameObject());

    // Opens the panel first, or the last check would hold without the button doing anything.
    ASSERT_FALSE(MoneyManager::UseMoney(10));
    ASSERT_TRUE(PanelShown());
    auto* close = MyHelper::FindChild<engine::Button>(root, std::string(content::wallet::kCloseButton));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->Click());
    EXPECT_FALSE(PanelShown());
}

TEST_F(MoneyManagerTest, TheShortageShowsInRedAfterTheMessage) {
    MakeWallet(700);
    ASSERT_FALSE(MoneyManager::UseMoney(1000));
    // With rich text off the label would print the colour tags as plain characters.
    ASSERT_TRUE(wallet->notEnoughLabel->richText);
    std::vector<engine::TextRun> runs =
        engine::ParseRichText(wallet->notEnoughLabel->text, engine::Color{1}, false);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, " 您还缺");
    EXPECT_EQ(runs[1].text, "300");
    EXPECT_EQ(runs[1].color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(MoneyManagerTest, ThePanelsStayOnScreenAndApartOnAnyWindow) {
    MakeWallet(0);
    GameObject* root = wallet->gameObject();
    // A missing name fails the test but gives an empty rectangle, so the remaining checks still
    // run without following a null pointer.
    auto rectOf = [&](std::string_view name, int w, int h) {
        GameObject* o = MyHelper::FindChild(root, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::RectTransform>()->ScreenRect(w, h) : engine::Rect{};
    };
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Four different shapes, 16:9, 5:3, 20:9 and 4:3, as the layout depends on the proportions as
    // well as the size.
    struct Window {
        int w, h;
    } windows[] = {{1280, 720}, {800, 480}, {2400, 1080}, {1024, 768}};
    for (const Window& win : windows) {
        SCOPED_TRACE(testing::Message() << win.w << "x" << win.h);
        const engine::Rect screen{0, 0, static_cast<float>(win.w), static_cast<float>(win.h)};
        for (std::string_view name : {content::wallet::kMoneyPanel, content::wallet::kNotEnoughPanel}) {
            engine::Rect r = rectOf(name, win.w, win.h);
            // Two opposite corners are enough to place an upright rectangle inside the screen.
            EXPECT_TRUE(screen.Contains({r.x, r.y}) && screen.Contains({r.x + r.width, r.y + r.height}))
                << name;
        }
        engine::Rect panel = rectOf(content::wallet::kNotEnoughPanel, win.w, win.h);
        std::vector<engine::Rect> parts = {rectOf(content::wallet::kNotEnoughLabel, win.w, win.h),
                                           rectOf(content::wallet::kBalanceLabel, win.w, win.h),
                                           rectOf("Package0", win.w, win.h),
                                           rectOf(content::wallet::kCloseButton, win.w, win.h)};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(panel.Contains({parts[i].x, parts[i].y}) &&
                        panel.Contains({parts[i].x + parts[i].width, parts[i].y + parts[i].height}))
                << i;
            // Starting at i + 1 compares each pair once and no part with itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(parts[i], parts[j])) << i << j;
        }
    }
}

}  // namespace
