/*
 * Checks how a passenger waypoint picks its neighbours: a random draw among its predecessors,
 * which may mix plain and passenger waypoints, and a follower from its own next list.
 */
#include "passengers/passenger_waypoint.h"

#include <gtest/gtest.h>

#include <map>

#include "testkit/testkit.h"

namespace {

class PassengerWaypointTest : public testkit::WorldTest {
  protected:
    template <class T>
    T* Make(const char* name) {
        return world().CreateObject(name)->AddComponent<T>();
    }
};

TEST_F(PassengerWaypointTest, PrevDrawsAmongPredecessorsWithTheirOwnList) {
    auto* step = Make<PassengerWaypoint>("step");
    // With no predecessors the draw yields null.
    EXPECT_EQ(step->Prev(), nullptr);
    auto* below = Make<PassengerWaypoint>("below");
    Waypoint* road = Make<Waypoint>("road");
    auto* above = Make<PassengerWaypoint>("above");
    step->previousTarget = {below, road};
    step->nextTargets = {above};

    std::map<Waypoint*, int> seen;
    // With even odds, missing either one in 200 draws is practically impossible.
    for (int i = 0; i < 200; ++i) ++seen[step->Prev()];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[below], 0);
    EXPECT_GT(seen[road], 0);
    EXPECT_EQ(step->Next(), above);
}

}  // namespace
