// The trip dialogs of the driving HUD: the result and its payout, the ticket, the emergency fuel and
// the toll, each paid through the wallet or left after a rewarded video.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/hud/driving_hud.h"
#include "content/hud/hud_names.h"
#include "core/bus_fixture.h"
#include "core/easy_save_manager.h"
#include "core/money_manager.h"
#include "hud/ui_manager.h"
#include "platform/android.h"
#include "platform/desktop/publisher.h"
#include "platform/format.h"
#include "road/spbu_manager.h"

namespace {

using Bus = BusElementAssistant;
using ESM = EasySaveManager;
using GM = GameManager;
namespace names = content::hud;

// The callbacks below are free functions without a fixture to reach, so they share this
// function-local static. It outlives each test, which is why SetUp clears it, and a test that
// loops over cases must clear it again for each round.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
void Continued() {
    Log().emplace_back("OnContinue");
}
void TripStarted() {
    Log().emplace_back("OnTripStart");
}
void TilangEnded() {
    Log().emplace_back("OnTilangEnd");
}
void TollPaid() {
    Log().emplace_back("OnTollPaymentEnd");
}

// The driving HUD (with its wallet) and the player's bus, with a scripted publisher layer.
class TripDialogsTest : public triptest::BusTest {
  protected:
    // The scripted layer belongs to the bridge of the current world once it is moved there;
    // `layer` is only a borrowed view of it. A test that replaces world_ has to call SetUp again,
    // or the new world has no scripted layer.
    void SetUp() override {
        BusTest::SetUp();
        Log().clear();
        auto owned = std::make_unique<desktop::ScriptedPublisher>();
        layer = owned.get();
        android::Bridge::Of(world()).SetActivity(std::move(owned));
    }
    // Builds the bus and the HUD with `money` saved in the wallet, and runs the first frame.
    UIManager* Start(int money = 10000, int seats = 20) {
        // The balance is saved before the HUD is built, so the wallet that comes with the HUD
        // starts from it.
        store().Save(MoneyManager::MONEY_KEY, money);
        world().CreateObject("GameManager")->AddComponent<GameManager>();
        rig = MakeBus(seats);
        hud = content::BuildDrivingHud(world());
        Frames(1);
        return UIManager::Instance;
    }
    // A panel counts as shown only when its parents are active too. FindDeep's result is used
    // without a check, so the name must exist in the HUD.
    bool Shown(const char* name) const { return hud->FindDeep(name)->activeInHierarchy(); }
    bool Click(const char* name) const {
        return hud->FindDeep(name)->GetComponent<engine::Button>()->Click();
    }
    // The default of -1 keeps a missing entry apart from a wallet that was saved empty.
    int SavedMoney() { return store().Load<int>(MoneyManager::MONEY_KEY, -1); }
    // The publisher reports the rewarded video watched; the answer arrives with the next frame.
    void WatchVideo() {
        ASSERT_TRUE(layer->WatchRewardedVideo());
        Frames(1);
    }
    // Sends one more reward answer straight to the game, whether or not a video is pending. Tests
    // use it to show that a repeated or late report has no further effect.
    void AnswerAgain() {
        layer->Answer("ADSS", "RVCallBack", "");
        Frames(1);
    }
    // A failed ASSERT returns from this helper only, not from the calling test, which then carries
    // on with fewer passengers seated.
    static void Board(int n) {
        for (int i = 0; i < n; ++i) ASSERT_NE(Bus::Chair(), nullptr);
    }
    // A frozen bus has no control, no gas and the brake fully on. Released() looks at control and
    // gas alone, so it says nothing about the brake.
    bool Frozen() const { return !rig.car->canControl && rig.car->cutGas && rig.car->brakeInput == 1; }
    bool Released() const { return rig.car->canControl && !rig.car->cutGas; }

    desktop::ScriptedPublisher* layer = nullptr;
    triptest::BusRig rig;
    engine::GameObject* hud = nullptr;
};

// Ten passengers at 225, three cheering audiences and 40.00 of distance at a bonus of 7.
TEST_F(TripDialogsTest, TheResultShowsTheTripsFiguresAndAddsThemToTheLifetimeStatistics) {
    // The total is built from 10 × 225 = 2250 for passengers, 3 × 100 = 300 for the audiences and
    // 40 × 7 = 280 for distance, 2830 together. The distance of 2.5 is shown as 40.00, a factor of
    // 16. The lifetime figures start above zero so that adding can be told from overwriting: 100.5
    // + 40 = 140.5, 7 + 10 = 17 and 1000 + 2830 = 3830.
    UIManager* ui = Start();
    ESM::Distance(100.5f);
    ESM::Passenger(7);
    ESM::Income(1000);
    rig.bus->bonusDistance = 7;
    rig.bus->totalDistance = 2.5f;
    Bus::IncreaseParumbaScore(3);
    Board(10);
    // Written by hand so that the label holds something other than 0 before the trip ends; the 0
    // expected later then shows a real reset.
    ui->passengerLabel->text = "10";

    GM::EndTrip();

    EXPECT_TRUE(Shown(names::kResultPanel));
    EXPECT_EQ(ui->passengerResult->text, "10");
    EXPECT_EQ(ui->passengerBonusResult->text, "2,250");
    EXPECT_EQ(ui->parumbaResult->text, "3");
    EXPECT_EQ(ui->parumbaBonusResult->text, "300");
    EXPECT_EQ(ui->distanceResult->text, "40.00");
    EXPECT_EQ(ui->distanceBonusResult->text, "280");
    // The subtotal is printed without a thousands separator, while the total below has one.
    EXPECT_EQ(ui->subTotalLabel->text, "2830");
    EXPECT_EQ(ui->dendaResult->text, "0");
    EXPECT_EQ(ui->totalLabel->text, "2,830");
    EXPECT_TRUE(ui->resultIklan->interactable);
    EXPECT_FLOAT_EQ(ESM::Distance(), 140.5f);
    EXPECT_EQ(ESM::Passenger(), 17);
    EXPECT_EQ(ESM::Income(), 3830);
    // The counters read 0 at once, though the passengers are still seated until they alight.
    EXPECT_EQ(ui->passengerLabel->text, "0");
    EXPECT_EQ(ui->passengerLabel2->text, "0");
    EXPECT_EQ(Bus::TotalPassenger(), 10);
    EXPECT_EQ(SavedMoney(), 10000);  // nothing is paid before the result is closed
}

TEST_F(TripDialogsTest, ClosingTheResultPaysItsTotalOnceOrDoubledAfterAVideoAndStartsTheNextTrip) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        // The framework runs SetUp once per test, so each round resets the shared state, makes a
        // new world and then calls SetUp itself. The order matters: SetUp installs the publisher
        // layer in whichever world is current.
        testkit::ResetAll();
        Log().clear();
        world_ = std::make_unique<engine::World>(3);
        SetUp();
        UIManager* ui = Start(5000);
        UIManager::OnContinue += &Continued;
        GM::OnTripStart += &TripStarted;
        rig.bus->bonusDistance = 10;
        rig.bus->totalDistance = 1.0f;  // 16.00 shown, 160 paid
        Board(4);                       // 900
        GM::EndTrip();
        // Four passengers at 225 make 900, and 16 × 10 adds 160 for the distance.
        ASSERT_EQ(ui->totalLabel->text, "1,060");

        if (doubled) {
            EXPECT_TRUE(Click(names::kResultDouble));
            // The click has only queued a video; the doubling waits for the publisher's report.
            EXPECT_EQ(layer->pendingRewardedVideos(), 1);
            EXPECT_EQ(ui->totalLabel->text, "1,060");  // nothing until the video has been watched
            WatchVideo();
            EXPECT_EQ(ui->totalLabel->text, "2,120");
            EXPECT_FALSE(ui->resultIklan->interactable);
            AnswerAgain();  // a second report doubles nothing more
            EXPECT_EQ(ui->totalLabel->text, "2,120");
        }
        const int expected = doubled ? 2120 : 1060;
        EXPECT_TRUE(Click(names::kResultClose));
        EXPECT_EQ(SavedMoney(), 5000 + expected);
        EXPECT_EQ(MoneyManager::_Instance->moneyLabel->text, doubled ? "7,120" : "6,060");
        // Closing raises OnContinue before OnTripStart, once each, and the comparison of the whole
        // list checks both the order and the count.
        EXPECT_EQ(Log(), (std::vector<std::string>{"OnContinue", "OnTripStart"}));
        EXPECT_FALSE(Shown(names::kResultPanel));
        EXPECT_EQ(Bus::TotalPassenger(), 0);
        EXPECT_FLOAT_EQ(Bus::Distance(), 0.0f);
        EXPECT_EQ(ESM::Income(), 1060);  // the lifetime income counts the undoubled total

        AnswerAgain();  // a late report after closing changes nothing
        EXPECT_EQ(SavedMoney(), 5000 + expected);
    }
}

TEST_F(TripDialogsTest, AVideoNotWatchedLeavesTheResultAsItWasAndTheNextOpeningMayDoubleAgain) {
    UIManager* ui = Start();
    Board(2);
    GM::EndTrip();
    // Two passengers give 450. A skipped video must leave both the total and the button alone, so
    // that a second try can still reach 900. The single passenger of the following trip then gives
    // 225, which shows that the doubling does not carry over.
    ui->DoubleResult();
    ASSERT_TRUE(layer->SkipRewardedVideo());
    Frames(2);
    EXPECT_EQ(ui->totalLabel->text, "450");
    EXPECT_TRUE(ui->resultIklan->interactable);
    ui->DoubleResult();
    WatchVideo();
    EXPECT_EQ(ui->totalLabel->text, "900");
    ui->CloseResult();

    Board(1);
    GM::EndTrip();
    EXPECT_TRUE(ui->resultIklan->interactable);
    EXPECT_EQ(ui->totalLabel->text, "225");
}

TEST_F(TripDialogsTest, AVideoReportedAfterTheHudHasGoneRunsNothing) {
    UIManager* ui = Start();
    GM::EndTrip();
    ui->DoubleResult();
    // The video is still pending when the HUD goes, since the layer belongs to the world's bridge
    // and not to the HUD. WatchVideo() therefore delivers a real report to a HUD that no longer
    // exists.
    world().DestroyImmediate(hud);
    EXPECT_EQ(UIManager::Instance.get(), nullptr);
    WatchVideo();  // the reward finds no HUD; nothing is touched
    EXPECT_EQ(SavedMoney(), 10000);
}

TEST_F(TripDialogsTest, AFineTheWalletCannotPayLeavesTheTicketOpenUntilPaidOrWatched) {
    // With no fine stored in the settings the ticket costs 1,000, so 999 leaves the wallet exactly
    // 1 short, the amount the shortage text must name.
    UIManager* ui = Start(999);
    GM::OnTilangEnd += &TilangEnded;
    MoneyManager* wallet = MoneyManager::_Instance;
    rig.car->canControl = false;  // the ticket detector froze the bus
    rig.car->cutGas = true;
    GM::StartTilang();
    EXPECT_TRUE(wallet->moneyGO->activeSelf());
    // At 60 frames a second, 170 frames are about 2.83 s and the 12 after them bring it to 3.03 s,
    // so the two checks stand on either side of the 3 s wait.
    Frames(170);
    EXPECT_FALSE(Shown(names::kTilangPanel));  // the dialog follows 3 s later
    Frames(12);
    ASSERT_TRUE(Shown(names::kTilangPanel));
    EXPECT_EQ(ui->tilangLabel->text, "1,000");

    EXPECT_TRUE(Click(names::kTilangPay));
    EXPECT_TRUE(wallet->notEnoughMoneyGO->activeSelf());
    EXPECT_EQ(wallet->notEnoughLabel->text, MoneyManager::ShortageText(1));
    EXPECT_TRUE(Shown(names::kTilangPanel));
    EXPECT_EQ(SavedMoney(), 999);
    EXPECT_FALSE(rig.car->canControl);
    // The refused payment must not raise OnTilangEnd, or the ticket would end without having been
    // paid.
    EXPECT_TRUE(Log().empty());

    // Brings the balance to exactly 1,000. A balance equal to the fine is enough, and paying
    // leaves 0.
    MoneyManager::GetMoney(1);
    EXPECT_TRUE(Click(names::kTilangPay));
    EXPECT_EQ(SavedMoney(), 0);
    EXPECT_FALSE(Shown(names::kTilangPanel));
    EXPECT_TRUE(Released());
    EXPECT_FALSE(wallet->moneyGO->activeSelf());
    EXPECT_EQ(Log(), std::vector<std::string>{"OnTilangEnd"});
}

TEST_F(TripDialogsTest, ATicketLeftAfterAVideoEndsOnceHoweverOftenTheVideoIsReported) {
    // The fine comes from this setting when one is stored. The 100 in the wallet could not pay
    // 2,500, so only the video can close this ticket.
    engine::Settings().SetInt("DendaTilang", 2500);
    Start(100);
    GM::OnTilangEnd += &TilangEnded;
    GM::StartTilang();
    // 200 frames are about 3.33 s, past the 3 s that the dialog waits.
    Frames(200);
    ASSERT_TRUE(Shown(names::kTilangPanel));
    EXPECT_EQ(UIManager::Instance->tilangLabel->text, "2,500");
    EXPECT_TRUE(Click(names::kTilangVideo));
    EXPECT_TRUE(Shown(names::kTilangPanel));
    WatchVideo();
    // The second report reaches a ticket that is already closed; the single log entry below shows
    // that the ending was not raised twice.
    AnswerAgain();
    EXPECT_FALSE(Shown(names::kTilangPanel));
    EXPECT_EQ(Log(), std::vector<std::string>{"OnTilangEnd"});
    EXPECT_EQ(SavedMoney(), 100);
    EXPECT_TRUE(Released());
}

TEST_F(TripDialogsTest, EmergencyFuelCostsFifteenPercentOfTheTankAtTheStationPricePlusTwentyPercent) {
    struct Case {
        int pricePerLitre;  // 0: no station manager in the scene
        float maxFuel;
        int price;
    };
    // 15% of 65 is 9.75 litres. At 300 that is 2925, and 20% more gives 3510; a tank of 80 needs
    // 12 litres, 3000 at 250, and so 3600. For 9.75 litres at 250 the exact result would be 2925,
    // so the expected 2924 shows that a fraction is dropped on the way. The first two rows agree
    // because a scene without a station manager is charged as if the price were 250.
    const Case cases[] = {{0, 65, 2924}, {250, 65, 2924}, {300, 65, 3510}, {250, 80, 3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pricePerLitre);
        testkit::ResetAll();
        world_ = std::make_unique<engine::World>(3);
        SetUp();
        if (c.pricePerLitre > 0)
            world().CreateObject("SPBUManager")->AddComponent<SPBUManager>()->pricePerLitre = c.pricePerLitre;
        UIManager* ui = Start();
        // Set after the HUD has started and before the dialog opens, so the label must use the
        // tank size in force at that moment.
        rig.bus->maxFuel = c.maxFuel;
        GM::StartEmptyFuel();
        EXPECT_EQ(ui->emptyFuelPriceLabel->text, format::N0(c.price));
        EXPECT_EQ(UIManager::EmergencyFuelPrice(), c.price);
    }
}

TEST_F(TripDialogsTest, AnEmptyTankWithTheMoneyShortStaysFrozenUntilPaidOrWatched) {
    // One less than the price of 2924, the largest balance that must still be refused.
    UIManager* ui = Start(2923);
    MoneyManager* wallet = MoneyManager::_Instance;
    // Fuel() with an argument sets the tank and without one reads it. A value just below zero lets
    // the last check tell adding from setting: -0.01 + 9.75 gives 9.74, where setting would give
    // 9.75.
    Bus::Fuel(-0.01f);
    GM::StartEmptyFuel();
    ASSERT_TRUE(Shown(names::kEmptyFuelPanel));
    EXPECT_EQ(ui->emptyFuelPriceLabel->text, "2,924");
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(wallet->moneyGO->activeSelf());

    EXPECT_TRUE(Click(names::kEmptyFuelBuy));
    EXPECT_TRUE(wallet->notEnoughMoneyGO->activeSelf());
    EXPECT_FLOAT_EQ(Bus::Fuel(), -0.01f);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(Shown(names::kEmptyFuelPanel));
    // About a second passes to show that the bus does not free itself after the refusal.
    Frames(60);
    EXPECT_TRUE(Frozen());

    EXPECT_TRUE(Click(names::kEmptyFuelVideo));
    WatchVideo();
    AnswerAgain();  // the tank is filled once
    EXPECT_NEAR(Bus::Fuel(), 9.74f, 1e-4f);
    EXPECT_TRUE(Released());
    EXPECT_FALSE(Shown(names::kEmptyFuelPanel));
    EXPECT_FALSE(wallet->moneyGO->activeSelf());
    EXPECT_EQ(SavedMoney(), 2923);
}

// An empty saved tank opens the dialog on the first frame; once bought, the next drive starts with
// fuel in the tank instead of the dialog.
TEST_F(TripDialogsTest, BoughtEmergencyFuelIsPaidAndKeptForTheNextDrive) {
    // Saved before Start() so that the bus finds an empty tank when it starts; no call to
    // StartEmptyFuel() is needed here.
    store().Save(ESM::LAST_FUEL, 0.0f);
    UIManager* ui = Start(10000);
    ASSERT_TRUE(Shown(names::kEmptyFuelPanel));
    EXPECT_TRUE(Frozen());
    ui->BuyEmptyFuel();
    EXPECT_EQ(SavedMoney(), 10000 - 2924);
    EXPECT_EQ(ESM::MoneySpent(), 2924);
    // The tank started at 0, so it now holds just the bought 15% of 65.
    EXPECT_FLOAT_EQ(Bus::Fuel(), 9.75f);
    EXPECT_FALSE(Shown(names::kEmptyFuelPanel));
    EXPECT_TRUE(Released());
    // Deactivating the bus writes its fuel to the store, which replaces the 0 saved at the top of
    // the test.
    rig.root->SetActive(false);  // the scene ends
    EXPECT_FLOAT_EQ(store().Load<float>(ESM::LAST_FUEL, -1), 9.75f);
}

TEST_F(TripDialogsTest, TheTollIsReadAtEachShowingAndPayingOpensTheGate) {
    struct Case {
        int setting;  // 0: nothing stored
        int fee;
    };
    for (const auto& c : {Case{0, 500}, Case{750, 750}}) {
        SCOPED_TRACE(c.fee);
        testkit::ResetAll();
        Log().clear();
        world_ = std::make_unique<engine::World>(3);
        SetUp();
        // For the first case the key is left out altogether rather than stored as 0, so the fee
        // must fall back to 500.
        if (c.setting) engine::Settings().SetInt("BiayaToll", c.setting);
        UIManager* ui = Start(1000);
        GM::OnTollPaymentEnd += &TollPaid;
        GM::StartTollPayment();
        ASSERT_TRUE(Shown(names::kTollPanel));
        EXPECT_EQ(ui->tollLabel->text, format::N0(c.fee));
        EXPECT_TRUE(Click(names::kTollPay));
        EXPECT_EQ(SavedMoney(), 1000 - c.fee);
        EXPECT_FALSE(Shown(names::kTollPanel));
        EXPECT_FALSE(MoneyManager::_Instance->moneyGO->activeSelf());
        EXPECT_EQ(Log(), std::vector<std::string>{"OnTollPaymentEnd"});
    }
}

TEST_F(TripDialogsTest, ATollLeftAfterAVideoOpensTheGateWithoutPaying) {
    Start(100);
    GM::OnTollPaymentEnd += &TollPaid;
    GM::StartTollPayment();
    EXPECT_TRUE(Click(names::kTollPay));  // refused: 400 short
    EXPECT_TRUE(Shown(names::kTollPanel));
    EXPECT_TRUE(Click(names::kTollVideo));
    // The click only asks for the video; OnTollPaymentEnd has to wait until the video is reported.
    EXPECT_TRUE(Log().empty());
    WatchVideo();
    EXPECT_EQ(Log(), std::vector<std::string>{"OnTollPaymentEnd"});
    EXPECT_FALSE(Shown(names::kTollPanel));
    EXPECT_EQ(SavedMoney(), 100);
}

// The bus announces its door; the HUD shows the door button's next picture and a closing door
// resumes the game's time. A disabled HUD hears nothing.
TEST_F(TripDialogsTest, TheDoorButtonFollowsTheDoorAndClosingItResumesTime) {
    UIManager* ui = Start();
    engine::SceneEvent stop;
    Bus::OnDoorOpen = &stop;
    Bus::ToggleDoor();
    EXPECT_EQ(ui->doorBtnImg->sprite, ui->doorClose);
    // Pausing lowers the time scale first, so the 1.0 expected after the door closes must come
    // from the door.
    ui->TogglePause(true);
    Bus::ToggleDoor();
    EXPECT_EQ(ui->doorBtnImg->sprite, ui->doorOpen);
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);

    ui->SetEnabled(false);
    EXPECT_EQ(Bus::OnDoorToggled.Count(), 0u);
    // This third toggle opens the door again. A HUD that still listened would change the picture
    // to doorClose, so the unchanged doorOpen shows that it heard nothing.
    Bus::ToggleDoor();
    EXPECT_EQ(ui->doorBtnImg->sprite, ui->doorOpen);
}

}  // namespace
