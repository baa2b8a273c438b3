/*
 * Checks what each answer to the rating popup stores, and that Check logs a prompt until the
 * player has agreed, leaving the popup closed.
 */
#include "core/rate_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/settings_keys.h"
#include "testkit/testkit.h"

namespace {

class RateManagerTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::GameObject* o = world().CreateObject("RateManager");
        rate = o->AddComponent<RateManager>();
        // Wired by hand and made a child, so it goes away together with the manager.
        rate->ratePopup = world().CreateObject("RatePopup", o);
    }
    // The fallback text tells a key that was never written from any stored answer.
    std::string Stored() { return engine::Settings().GetString(SettingsKeys::RATE, "(absent)"); }
    int Prompts() {
        int n = 0;
        // Counts within the last 100 log lines only, so a test must log less than that for the
        // totals to add up.
        for (const std::string& line : engine::log::Tail(100))
            if (line.find("rate: prompt asked") != std::string::npos) ++n;
        return n;
    }
    RateManager* rate = nullptr;
};

TEST_F(RateManagerTest, EachAnswerIsStoredAndClosesThePopup) {
    EXPECT_EQ(Stored(), "(absent)");
    struct Case {
        std::function<void(RateManager&)> answer;
        const char* stored;
        int counter;
    } cases[] = {{[](RateManager& r) { r.Later(); }, "Later", 5},
                 {[](RateManager& r) { r.Never(); }, "Never", 0},
                 {[](RateManager& r) { r.Agree(); }, "Already", 0}};
    for (const Case& c : cases) {
        // Counter and popup are reset so that each result comes from this answer alone.
        rate->rateCounter = 0;
        rate->ratePopup->SetActive(true);
        c.answer(*rate);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(rate->rateCounter, c.counter);
        EXPECT_FALSE(rate->ratePopup->activeSelf());
    }
}

TEST_F(RateManagerTest, CheckAsksUntilThePlayerHasRatedAndNeverOpensThePopup) {
    rate->ratePopup->SetActive(false);
    RateManager::Check();
    EXPECT_EQ(Prompts(), 1);
    rate->Later();
    RateManager::Check();
    EXPECT_EQ(Prompts(), 2);
    rate->Agree();
    RateManager::Check();
    EXPECT_EQ(Prompts(), 2);  // rated: nothing more
    EXPECT_FALSE(rate->ratePopup->activeSelf());
    // Without a rate manager in the scene the check does nothing.
    world().DestroyImmediate(&rate->go());
    // The stored "Already" would stop the prompt by itself; with it deleted, only the absent
    // manager can.
    engine::Settings().DeleteKey(SettingsKeys::RATE);
    RateManager::Check();
    EXPECT_EQ(Prompts(), 2);
}

}  // namespace
