#include "traffic/waypoint.h"

#include <gtest/gtest.h>

#include <map>

#include "testkit/testkit.h"

namespace {

class WaypointTest : public testkit::WorldTest {
  protected:
    Waypoint* Make(const char* name) { return world().CreateObject(name)->AddComponent<Waypoint>(); }
};

TEST_F(WaypointTest, NextIsNoneOnlyOrUniformAmongSuccessors) {
    Waypoint* end = Make("end");
    EXPECT_EQ(end->Next(), nullptr);

    Waypoint* single = Make("single");
    single->nextTargets = {end};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(single->Next(), end);

    Waypoint* junction = Make("junction");
    Waypoint* a = Make("a");
    Waypoint* b = Make("b");
    Waypoint* c = Make("c");
    junction->nextTargets = {a, b, c};
    constexpr int kDraws = 3000;
    std::map<Waypoint*, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[junction->Next()];
    ASSERT_EQ(seen.size(), 3u);
    // About a third each; the bounds are more than four standard deviations (26) wide.
    for (Waypoint* w : {a, b, c}) EXPECT_NEAR(seen[w], kDraws / 3, 110) << w->go().name;
}

}  // namespace
