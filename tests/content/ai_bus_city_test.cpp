// Every city's AI buses: lines derived from its lane graph, buses on them that drive off and call at
// the stops on their way.
#include <gtest/gtest.h>

#include "content/map/map_library.h"
#include "content/scenes.h"
#include "testkit/testkit.h"
#include "traffic/bus_stop_dwell.h"
#include "traffic/zolvik_bus_ai.h"

namespace {

class AIBusCityTest : public testkit::WorldTest {};

TEST_F(AIBusCityTest, EveryCityHasBusesThatDriveTheirLinesAndCallAtStops) {
    content::RegisterScenes(world());
    for (const std::string& name : content::map::ShippedMapNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(world().LoadSceneNow(name));
        // Built switched off; without a player's bus in the world their lines switch them all on.
        const std::vector<ZolvikBusAI*> buses = world().FindObjectsOfType<ZolvikBusAI>(true);
        ASSERT_GE(buses.size(), 2u);
        std::vector<engine::Vec3> start;
        for (ZolvikBusAI* ai : buses) {
            ASSERT_NE(ai->route, nullptr);
            EXPECT_GT(ai->route->Count(), 100);
            ASSERT_NE(ai->CurrentTarget(), nullptr);
            start.push_back(ai->go().position());
        }
        world().Advance(120, 1.0f / 30);
        int calls = 0;
        float total = 0;
        for (std::size_t i = 0; i < buses.size(); ++i) {
            SCOPED_TRACE(buses[i]->go().name);
            // Two minutes at up to 40 km/h, with calls, red lights and tight corners on the way.
            const float moved = glm::distance(buses[i]->go().position(), start[i]);
            EXPECT_GT(moved, 100.0f);
            total += moved;
            EXPECT_LT(buses[i]->go().up().y, 1.01f);
            EXPECT_GT(buses[i]->go().up().y, 0.95f) << "upright";
            EXPECT_TRUE(buses[i]->go().activeInHierarchy());
            calls += buses[i]->go().GetComponent<BusStopDwell>()->calls;
        }
        EXPECT_GE(calls, 1);
        EXPECT_GT(total, 500.0f * static_cast<float>(buses.size()));
    }
}

}  // namespace
