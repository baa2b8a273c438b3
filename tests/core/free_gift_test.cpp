/*
 * Runs the timed money gift and the reminders built on it against a fake local clock. Redeeming
 * pays the player and saves the moment it happened; readiness and the countdown are then worked
 * out from that saved time plus three hours, which is why the wait carries over to a new world
 * using the same store. The reminder tests add a notification manager, which schedules when the
 * application loses focus or quits and cancels when focus returns. Two clocks matter throughout:
 * world time drives the periodic tick, while the local clock decides how much waiting is left.
 */
#include "core/free_gift.h"

#include <gtest/gtest.h>

#include "core/bus_sim_free_gift.h"
#include "core/money_manager.h"
#include "core/notification_manager.h"
#include "core/settings_keys.h"
#include "platform/desktop/publisher.h"
#include "platform/format.h"
#include "trip_fixture.h"

namespace {

using local_time::Make;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The expected times in this file are counted from this instant: a gift taken here is ready at
// 13:00:00.
const local_time::DateTime kTen = Make(2026, 12, 24, 10, 0, 0);

// Looks for a piece of text in the last 200 log lines. Lines from earlier steps count as well, so
// a test that repeats a message must clear the tail first.
bool LogHas(std::string_view text) {
    for (const std::string& line : engine::log::Tail(200))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The lobby's gift as the scene data sets it up: a button with its video badge, the countdown
// display and the flash, on a fake local clock.
class FreeGiftTest : public triptest::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        world().RegisterScene("Home", [](engine::World&, engine::Scene&) {});
        ASSERT_TRUE(world().LoadSceneNow("Home"));
        auto owned = std::make_unique<desktop::ScriptedPublisher>();
        // Ownership moves to the bridge of this world, and the fixture keeps only a borrowed
        // pointer. A test that replaces the world should not use it afterwards.
        layer = owned.get();
        android::Bridge::Of(world()).SetActivity(std::move(owned));
        SetClock(kTen);
    }
    void TearDown() override {
        // The fixed time is global and would otherwise stay in force for tests that run later.
        local_time::SetFixedNow(std::nullopt);
        StoreTest::TearDown();
    }
    void SetClock(local_time::DateTime t) {
        // A copy is kept because Pass works relative to the last time set, including after a jump
        // backwards.
        now = t;
        local_time::SetFixedNow(t);
    }
    // Moves the local clock on and lets the once-a-second countdown see it.
    void Pass(seconds s) {
        // The clock moves before the world does, so the tick that falls within the 1.05 s already
        // reads the new time. The world's 1.05 s do not count towards the wait; only the amount
        // passed in does.
        SetClock(now + s);
        world().Advance(1.05f);
    }

    BusSimFreeGift* MakeGift() {
        engine::GameObject* o = world().CreateObject("FreeGift");
        // The object stays inactive while it is put together, so the gift does not start up before
        // its button, texts and animator are assigned. Activating it and running two frames then
        // lets it settle into its first state.
        o->SetActive(false);
        gift = o->AddComponent<BusSimFreeGift>();
        gift->giftAmount = 500;
        engine::GameObject* button = world().CreateObject("GiftButton", o);
        gift->giftBtn = button->AddComponent<engine::Button>();
        // Click and a direct RedeemGift call end in the same method, but only Click is stopped by
        // a button that is not interactable. Tests use both routes on purpose.
        gift->giftBtn->onClick.AddBound([g = gift] { g->RedeemGift(); });
        // The badge is assigned to no field of the gift, so the gift has to reach it through the
        // button's hierarchy. Its name and parent are part of the setup.
        badge = world().CreateObject("ImageVideo", button);
        badge->SetActive(false);
        gift->timerGO = world().CreateObject("Timer", o);
        gift->countDown = gift->timerGO->AddComponent<engine::Text>();
        gift->value = world().CreateObject("Value", o)->AddComponent<engine::Text>();
        gift->value->go().SetActive(false);
        gift->anim = o->AddComponent<engine::Animator>();
        o->SetActive(true);
        Frames(2);
        return gift;
    }
    std::string CountDown() const { return gift->countDown->text; }

    desktop::ScriptedPublisher* layer = nullptr;
    BusSimFreeGift* gift = nullptr;
    engine::GameObject* badge = nullptr;
    local_time::DateTime now{};
};

TEST_F(FreeGiftTest, AFreshProfileHasAGiftReadyAtOnce) {
    MakeGift();
    EXPECT_TRUE(gift->ready());
    EXPECT_TRUE(gift->giftBtn->interactable);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FALSE(gift->timerGO->activeSelf());
    EXPECT_TRUE(gift->anim->enabled());
    // Showing a ready gift writes nothing. An absent key means no gift was ever taken, and the
    // reminder tests depend on that difference.
    EXPECT_FALSE(store().Exists(FreeGift::key));
}

// Follows one full cycle: ready, taken, waiting, refused while waiting, ready again.
TEST_F(FreeGiftTest, TakingTheGiftPaysAndSavesTheTimeThenWaitsThreeHours) {
    MakeGift();
    const int before = MoneyManager::Money();
    ASSERT_TRUE(gift->giftBtn->Click());
    EXPECT_EQ(MoneyManager::Money(), before + 500);
    // The saved text is the moment of redemption, not the moment the next gift is due; the three
    // hours are added when it is read.
    EXPECT_EQ(store().LoadString(FreeGift::key), format::FormatDateTime(kTen));
    EXPECT_EQ(layer->CountCalls("ShowAD_Video"), 1);
    EXPECT_EQ(gift->value->text, "+500");
    EXPECT_TRUE(gift->value->go().activeSelf());
    EXPECT_FALSE(gift->giftBtn->interactable);
    EXPECT_TRUE(gift->timerGO->activeSelf());
    EXPECT_FALSE(gift->anim->enabled());
    Frames(1);
    EXPECT_EQ(CountDown(), "03:00:00");
    // This moves world time only, so the flash ends while the local clock still stands at 10:00:00
    // and the next countdown check starts from a full three hours.
    world().Advance(0.7f);
    EXPECT_FALSE(gift->value->go().activeSelf());  // the flash lasts 0.667 s

    Pass(seconds(1));
    EXPECT_EQ(CountDown(), "02:59:59");
    Pass(hours(1) + minutes(2) + seconds(3));
    // In total 1 h 2 min 4 s have gone by, and 3:00:00 less 1:02:04 leaves 1:57:56.
    EXPECT_EQ(CountDown(), "01:57:56");
    // A second click while waiting gives nothing (the button takes none; a call from outside is refused).
    EXPECT_FALSE(gift->giftBtn->Click());
    // This skips the button, so the refusal has to come from RedeemGift itself. Neither the money
    // nor the number of videos may change.
    gift->RedeemGift();
    EXPECT_EQ(MoneyManager::Money(), before + 500);
    EXPECT_EQ(layer->CountCalls("ShowAD_Video"), 1);

    // Set from kTen rather than by Pass, which lands exactly one second before the end, at
    // 12:59:59, whatever was passed before.
    SetClock(kTen + hours(3) - seconds(1));
    world().Advance(1.05f);
    EXPECT_FALSE(gift->ready());
    EXPECT_EQ(CountDown(), "00:00:01");
    Pass(seconds(1));
    EXPECT_TRUE(gift->ready());
    EXPECT_TRUE(gift->giftBtn->interactable);
    EXPECT_FALSE(gift->IsInvoking("UpdateTimer"));  // the countdown stops once the gift is ready
}

TEST_F(FreeGiftTest, TheWaitRunsFromTheSavedTimeAcrossARestart) {
    MakeGift();
    gift->RedeemGift();
    // The game is closed and started again an hour later: a new world, the same save store.
    world_ = std::make_unique<engine::World>(7);
    // Scenes are registered per world, so the new one knows none until this is repeated.
    world().RegisterScene("Home", [](engine::World&, engine::Scene&) {});
    ASSERT_TRUE(world().LoadSceneNow("Home"));
    // The clock is set before the gift is built, since its first look at the saved time decides
    // what it shows. One hour of three is gone, leaving 10800 - 3600 = 7200 s.
    SetClock(kTen + hours(1));
    MakeGift();
    EXPECT_FALSE(gift->ready());
    EXPECT_EQ(CountDown(), "02:00:00");
    EXPECT_EQ(FreeGift::TimeLeft(), 7200);
    SetClock(kTen + hours(3));
    world().Advance(1.05f);
    EXPECT_TRUE(gift->ready());
    EXPECT_LE(FreeGift::TimeLeft(), 0);
}

// Saved times that lie in the future or cannot be parsed get the same treatment: log it, save the
// current time in their place and start one full wait. Granting the gift could pay twice, while
// trusting a date in 2099 would block it for decades.
TEST_F(FreeGiftTest, ABadSavedTimeWaitsOneFullGiftTimeFromNowAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void(save::SaveStore&)> write;
        const char* logged;
    } cases[] = {
        {"later than now", [](save::SaveStore& s) { s.Save(FreeGift::key, "2099-01-01 00:00:00"); },
         "is later than now"},
        {"one second ahead",
         [](save::SaveStore& s) { s.Save(FreeGift::key, format::FormatDateTime(kTen + seconds(1))); },
         "is later than now"},
        {"garbage", [](save::SaveStore& s) { s.Save(FreeGift::key, "24/12/2026 10:00"); }, "cannot be read"},
        {"empty", [](save::SaveStore& s) { s.Save(FreeGift::key, ""); }, "cannot be read"},
        {"not a text", [](save::SaveStore& s) { s.Save(FreeGift::key, 42); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world but shares the store, where its write replaces the time
        // repaired by the case before.
        world_ = std::make_unique<engine::World>(3);
        world().RegisterScene("Home", [](engine::World&, engine::Scene&) {});
        ASSERT_TRUE(world().LoadSceneNow("Home"));
        // Several cases expect the same message, so without clearing, a line logged by an earlier
        // case would satisfy this one.
        engine::log::ClearTail();
        // The previous case left the clock at 13:00, so it has to go back before the gift starts.
        SetClock(kTen);
        c.write(store());
        MakeGift();
        EXPECT_FALSE(gift->ready());  // no gift that may already have been taken
        EXPECT_TRUE(LogHas(c.logged));
        EXPECT_EQ(store().LoadString(FreeGift::key), format::FormatDateTime(kTen));  // repaired
        EXPECT_EQ(CountDown(), "03:00:00");
        SetClock(kTen + hours(3));
        world().Advance(1.05f);
        EXPECT_TRUE(gift->ready());  // and never held back longer than one wait
    }
}

// At 05:00 the saved 10:00 lies in the future, and counting to 13:00 would show eight hours. The
// running countdown notices this, restarts from 05:00 and shows three hours, so the gift is ready
// at 08:00.
TEST_F(FreeGiftTest, TheClockSetBackWhileWaitingStillEndsWithinOneGiftTime) {
    MakeGift();
    gift->RedeemGift();
    Pass(hours(1));
    SetClock(kTen - hours(5));  // the player moves the clock back past the redemption
    world().Advance(1.05f);
    EXPECT_FALSE(gift->ready());
    EXPECT_EQ(CountDown(), "03:00:00");
    EXPECT_TRUE(LogHas("is later than now"));
    Pass(hours(3));
    EXPECT_TRUE(gift->ready());
}

// --- Reminders ----------------------------------------------------------------------------------

class ReminderTest : public FreeGiftTest {
  protected:
    NotificationManager* MakeManager(const char* name = "NotificationManager") {
        return world().CreateObject(name)->AddComponent<NotificationManager>();
    }
    notify::RecordingNotifier& sent() { return *notify::Recording(); }
};

// Reminders 4 and 6 use fixed delays of two and six hours from leaving. Reminder 7 depends on the
// gift: taken at 10:00 and left at 12:00, it has 3600 s to go.
TEST_F(ReminderTest, LeavingAfterAGiftSchedulesAllThreeAndReturningCancelsThem) {
    MakeManager();
    MakeGift();
    gift->RedeemGift();  // at 10:00
    SetClock(Make(2026, 12, 24, 12, 0, 0));
    world().SetApplicationFocus(false);
    ASSERT_NE(sent().Pending(4), nullptr);
    ASSERT_NE(sent().Pending(6), nullptr);
    ASSERT_NE(sent().Pending(7), nullptr);
    EXPECT_EQ(sent().Pending(4)->delaySeconds, 7200);
    EXPECT_EQ(sent().Pending(6)->delaySeconds, 21600);
    EXPECT_EQ(sent().Pending(7)->delaySeconds, 3600);  // the gift is ready at 13:00
    const notify::Style& style = sent().Pending(7)->style;
    EXPECT_EQ(std::tuple(style.r, style.g, style.b, style.a), std::tuple(255, 68, 68, 255));
    EXPECT_EQ(style.channel, "default");

    world().SetApplicationFocus(true);
    EXPECT_EQ(sent().pendingCount(), 0u);
    // Id 5 is cancelled too, although leaving scheduled only 4, 6 and 7.
    EXPECT_EQ(sent().cancelled(), (std::vector<int>{4, 5, 6, 7}));
    world().Quit();  // quitting schedules again
    EXPECT_EQ(sent().pendingCount(), 3u);
}

// Reminder 7 needs a saved redemption and a gift object in the world, and it ignores the
// notification setting. Reminders 4 and 6 follow the setting alone.
TEST_F(ReminderTest, TheGiftReminderNeedsATakenGiftAndAGiftButNotTheSetting) {
    MakeManager();
    MakeGift();  // fresh profile: nothing taken yet
    world().SetApplicationFocus(false);
    EXPECT_EQ(sent().Pending(7), nullptr);
    EXPECT_NE(sent().Pending(4), nullptr);

    gift->RedeemGift();
    store().Save("notification", false);  // reminders off
    // Reminders are worked out on leaving, so a return and a second departure are needed for the
    // changed setting and the new redemption to show.
    world().SetApplicationFocus(true);
    world().SetApplicationFocus(false);
    EXPECT_EQ(sent().Pending(4), nullptr);
    EXPECT_EQ(sent().Pending(6), nullptr);
    ASSERT_NE(sent().Pending(7), nullptr);
    EXPECT_EQ(sent().Pending(7)->delaySeconds, 10800);

    world().SetApplicationFocus(true);
    // The redemption is still saved at this point, so the missing reminder is due to the missing
    // gift object alone.
    world().DestroyImmediate(&gift->go());  // a scene without the gift button
    world().SetApplicationFocus(false);
    EXPECT_EQ(sent().Pending(7), nullptr);
}

TEST_F(ReminderTest, TextsAreIndonesianForLanguageOneAndEnglishOtherwise) {
    const std::tuple<int, const char*, const char*> english[] = {
        {4, "Om parumba om!!!", "The kids are waiting for your parumba. Let's give it to them now!"},
        {6, "Don't forget to save your data in cloud.",
         "Don't forget to save your data in cloud frequently."},
        {7, "Money Bonus is Available!", "Get your money bonus now!"},
    };
    const std::tuple<int, const char*, const char*> indonesian[] = {
        {4, "Om parumba om!!!", "Anak-anak minta parumba tuh Om, yuk bunyikan parumbanya sekarang!"},
        {6, "Jangan lupa simpan data kamu di cloud ya.", "Simpan data kamu di cloud secara berkala ya."},
        {7, "Bonus Uang Tersedia!", "Ambil bonus uang-mu sekarang!"},
    };
    MakeManager();
    MakeGift();
    gift->RedeemGift();
    for (int language : {0, 1, 2, -1}) {
        SCOPED_TRACE(language);
        // The language is read when the reminders are scheduled, so one manager can switch between
        // rounds. Values such as 2 and -1 fall back to English.
        engine::Settings().SetInt(SettingsKeys::LOCALIZATION, language);
        world().SetApplicationFocus(false);
        for (const auto& [id, title, message] : language == 1 ? indonesian : english) {
            const notify::Notification* n = sent().Pending(id);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->title, title);
            EXPECT_EQ(n->message, message);
        }
        world().SetApplicationFocus(true);
    }
}

// The second copy arrives with the loaded scene, as it would whenever that scene is entered again.
// The first must stay the instance, or both would react to focus changes and each reminder would
// be sent twice.
TEST_F(ReminderTest, OneManagerSurvivesSceneLoadsAndASecondCopyGoes) {
    world().RegisterScene("Essential", [](engine::World& w, engine::Scene&) {
        w.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
    });
    engine::GameObject* holder = world().CreateObject("Holder");
    NotificationManager* first =
        world().CreateObject("NotificationManager", holder)->AddComponent<NotificationManager>();
    EXPECT_EQ(NotificationManager::Instance.get(), first);
    EXPECT_EQ(first->go().parent(), nullptr);  // moved to the top
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    Frames(2);
    EXPECT_EQ(NotificationManager::Instance.get(), first);
    EXPECT_EQ(world().FindObjectsOfType<NotificationManager>().size(), 1u);
    world().SetApplicationFocus(false);
    // No gift exists in this world, so reminder 7 does not add to the count.
    EXPECT_EQ(sent().sent().size(), 2u);  // 4 and 6 once, not once per copy
}

}  // namespace
