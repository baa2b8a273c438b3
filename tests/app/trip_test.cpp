// Whole trips in every city, as the console's `trip` command drives them: the bus stops at the stops
// on its route, passengers board at two stops or more, and at the terminal the wallet grows by
// exactly the total of the result the player closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/console.h"
#include "content/autopilot/trip_driver.h"
#include "content/scenes.h"
#include "core/easy_save_manager.h"
#include "core/money_manager.h"
#include "frontend/map_manager.h"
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

// From Semarang along the intercity road into Jogjakarta in one trip, on a route planned across the
// three maps: the town connectors load each map ahead and unload the one behind while the bus drives,
// and the trip ends at the Jogjakarta terminal. Terminal Jombor lies inside the area in which
// Jogjakarta keeps the intercity road loaded, so the road comes back as the bus nears it.
class IntercityTrip : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
    }
};

TEST_F(IntercityTrip, SemarangAlongSmgJgjToTerminalJomborLoadsAndUnloadsTheMapsOnTheWay) {
    std::ostringstream out, err;
    sim::Console console(world(), out);
    console.context().frameDt = 0.1f;
    std::istringstream script("trip Semarang T_JOMBOR\n");
    ASSERT_EQ(console.Run(script, err, true), 0) << err.str() << out.str();
    std::cout << out.str();

    // The map lines, in order ("  <s> s  loaded SMG-JGJ").
    std::vector<std::string> maps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        for (const char* what : {" s  loaded ", " s  unloaded "})
            if (const auto at = line.find(what); at != std::string::npos) maps.push_back(line.substr(at + 4));
    EXPECT_EQ(maps, (std::vector<std::string>{"loaded SMG-JGJ", "loaded Jogjakarta", "unloaded Semarang",
                                              "unloaded SMG-JGJ", "loaded SMG-JGJ"}));
    EXPECT_NE(out.str().find("trip to Terminal Jombor across SMG-JGJ, Jogjakarta"), std::string::npos);

    const auto* trip = world().FindObjectOfType<content::autopilot::TripDriver>();
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(trip->phase, content::autopilot::TripPhase::Finished);
    EXPECT_EQ(trip->result.terminal, "Terminal Jombor");
    EXPECT_GT(trip->result.passengers, 0);
    EXPECT_EQ(trip->result.moneyAfter - trip->result.moneyBefore, trip->result.total);
    // Every stop on the way was served, in each of the three maps.
    for (const auto& v : trip->visits) EXPECT_TRUE(v.doorOffered) << v.name;
    EXPECT_EQ(EasySaveManager::Start_Location(), "Jombor");
    const std::vector<std::string>& listed = MapManager::loadedMap.get();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Jogjakarta"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "Semarang"), listed.end());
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
