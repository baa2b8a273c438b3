// Whole trips in every city, as the console's `trip` command drives them: the bus stops at the stops
// on its route, passengers board at two stops or more, and at the terminal the wallet grows by
// exactly the total of the result the player closed.
#include <gtest/gtest.h>

#include <sstream>

#include "app/sim/console.h"
#include "content/autopilot/trip_driver.h"
#include "content/scenes.h"
#include "core/easy_save_manager.h"
#include "core/money_manager.h"
#include "platform/save.h"
#include "testkit/testkit.h"

namespace {

class TripTest : public testkit::WorldTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
    }
};

TEST_P(TripTest, PassengersBoardAtTwoStopsOrMoreAndTheResultIsPaidExactly) {
    std::ostringstream out, err;
    sim::Console console(world(), out);
    // Frames of 0.1 s: the physics still steps every 0.02 s (the autopilot drives in those steps),
    // and the trip costs a sixth of the CPU time of 1/60 s frames.
    console.context().frameDt = 0.1f;
    const int moneyAtStart = MoneyManager::Money();
    std::istringstream script(std::string("trip ") + GetParam() + "\n");
    ASSERT_EQ(console.Run(script, err, true), 0) << err.str() << out.str();
    std::cout << out.str();

    const auto* trip = world().FindObjectOfType<content::autopilot::TripDriver>();
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(trip->phase, content::autopilot::TripPhase::Finished);
    int stopsBoarded = 0, boarded = 0;
    for (const auto& v : trip->visits) {
        EXPECT_TRUE(v.doorOffered) << v.name;
        EXPECT_LE(v.boarded, v.waiting) << v.name;
        stopsBoarded += v.boarded > 0 ? 1 : 0;
        boarded += v.boarded;
    }
    EXPECT_GE(stopsBoarded, 2);
    const content::autopilot::TripFigures& r = trip->result;
    EXPECT_EQ(r.passengers, boarded);
    EXPECT_EQ(r.total, r.passengerBonus + r.distanceBonus + r.parumbaBonus);
    EXPECT_GT(r.total, 0);
    EXPECT_EQ(r.moneyBefore, moneyAtStart);
    EXPECT_EQ(r.moneyAfter - r.moneyBefore, r.total);
    EXPECT_EQ(MoneyManager::Money(), r.moneyAfter);
    // The running trip was deleted at the terminal, which is now where the next trip starts.
    EXPECT_TRUE(r.sessionDeleted);
    EXPECT_FALSE(EasySaveManager::Start_Location().empty());
    EXPECT_NE(EasySaveManager::Start_Location(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cities, TripTest,
                         ::testing::Values("Jakarta", "Bandung", "Semarang", "Jogjakarta", "SMG-JGJ"),
                         [](const auto& param) {
                             std::string n = param.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
