// The lane graph: keeping left at junctions, dead ends and borders, and routes.
#include "content/map/lane_graph.h"

#include <gtest/gtest.h>

#include <set>

#include "content/map/map_library.h"

namespace content::map {
namespace {

CityMap Load(const std::string& text, const std::string& name) {
    MapLoad load = LoadMapText(text, name + ".map", name);
    EXPECT_TRUE(load.ok()) << load.ErrorText();
    return load.map;
}

// Road and lane (as "ROAD+0") of the lane each successor of a lane's last point leads to.
std::set<std::string> Exits(const LaneGraph& g, const RoadNetwork& net, const std::string& road, bool fwd,
                            int lane, int map = 0, const std::vector<const RoadNetwork*>& all = {}) {
    const LaneRun* run = g.FindLane(map, net.map().RoadIndex(road), fwd, lane);
    EXPECT_NE(run, nullptr);
    std::set<std::string> out;
    if (!run) return out;
    for (int n : g.points[static_cast<std::size_t>(run->points.back())].next) {
        int p = n;
        while (g.points[static_cast<std::size_t>(p)].road < 0)
            p = g.points[static_cast<std::size_t>(p)].next.at(0);
        const LanePoint& lp = g.points[static_cast<std::size_t>(p)];
        const RoadNetwork& target = all.empty() ? net : *all[static_cast<std::size_t>(lp.map)];
        out.insert(target.road(lp.road).id + (lp.forward ? "+" : "-") + std::to_string(lp.lane));
    }
    return out;
}

// A four-way junction at J of two-lane carriageways, heading north on S.
const char* kCross = R"(map Cross
node J 0 0
node N 0 300
node S 0 -300
node E 300 0
node W -300 0
road SOUTH S J street lanes=2/2
road NORTH J N street lanes=2/2
road EAST J E street lanes=2/2
road WEST J W street lanes=2/2
spawn P road=SOUTH s=100 side=+
)";

TEST(LaneGraph, KeepsLeftAtJunctions) {
    const CityMap m = Load(kCross, "Cross");
    const LaneGraph g = BuildLaneGraph({m.network.get()});
    // Heading north, the west is a left turn: only from the kerb lane, into the kerb lane. The east
    // is a right turn: only from the inner lane, into the inner lane.
    EXPECT_EQ(Exits(g, *m.network, "SOUTH", true, 0), (std::set<std::string>{"NORTH+0", "WEST+0"}));
    EXPECT_EQ(Exits(g, *m.network, "SOUTH", true, 1), (std::set<std::string>{"NORTH+1", "EAST+1"}));
    // Forward lanes lie to the left of the direction of travel: heading north, at negative x.
    const LaneRun* kerb = g.FindLane(0, m.data->RoadIndex("SOUTH"), true, 0);
    const LaneRun* inner = g.FindLane(0, m.data->RoadIndex("SOUTH"), true, 1);
    EXPECT_NEAR(g.points[static_cast<std::size_t>(kerb->points[3])].pos.x, -4.875f, 1e-3f);
    EXPECT_NEAR(g.points[static_cast<std::size_t>(inner->points[3])].pos.x, -1.625f, 1e-3f);
}

TEST(LaneGraph, DeadEndsTurnBackBordersContinueIntoTheNeighbour) {
    const CityMap a = Load(R"(map A
node X 0 0
node Y 0 200 border=B
node Z 0 -200
road R X Y street
road Q Z X street
spawn P road=R s=100 side=+
)",
                           "A");
    const CityMap b = Load(R"(map B
node Y 0 200 border=A
node V 0 400
road T Y V street
spawn P road=T s=100 side=+
)",
                           "B");
    const LaneGraph alone = BuildLaneGraph({a.network.get()});
    EXPECT_TRUE(Exits(alone, *a.network, "R", true, 0).empty());  // the border, neighbour absent
    EXPECT_EQ(Exits(alone, *a.network, "Q", false, 0), (std::set<std::string>{"Q+0"}));  // dead end at Z
    const std::vector<const RoadNetwork*> both{a.network.get(), b.network.get()};
    const LaneGraph joined = BuildLaneGraph(both);
    EXPECT_EQ(Exits(joined, *a.network, "R", true, 0, 0, both), (std::set<std::string>{"T+0"}));
    EXPECT_EQ(Exits(joined, *b.network, "T", false, 0, 1, both), (std::set<std::string>{"R-0"}));
}

TEST(LaneGraph, RoutesTakeTheShorterWayAndChangeLanes) {
    // A loop: from the south-west corner to the north-east one, the eastern way is shorter.
    const CityMap m = Load(R"(map Loop
node SW 0 0
node NW 0 1000
node NE 400 1000
node SE 400 0
road WEST SW NW street lanes=2/2
road NORTH NW NE street lanes=2/2
road EAST NE SE street lanes=2/2
road SOUTH SE SW street lanes=2/2
spawn P road=WEST s=100 side=+
)",
                           "Loop");
    const LaneGraph g = BuildLaneGraph({m.network.get()});
    // Heading east in the inner lane, 350 m before the south-east corner; to the kerb lane heading
    // north, 50 m before the north-east corner: 350 + 950 m, with a lane change on the way.
    const int from = g.PointOnLane(0, m.data->RoadIndex("SOUTH"), false, 1, 350);
    const int to = g.PointOnLane(0, m.data->RoadIndex("EAST"), false, 0, 50);
    const auto route = g.Route(from, to);
    ASSERT_FALSE(route.empty());
    EXPECT_NEAR(g.RouteLength(route), 1300, 40);
    // Back again only the long way round: 50 + 400 + 1000 + 50 m, less the corners cut.
    EXPECT_NEAR(g.RouteLength(g.Route(to, from)), 1500, 60);
}

}  // namespace
}  // namespace content::map
