// Route planning on the lane graph, the driven line's speed profile, and junction turns planned for a
// 12 m bus.
#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/drive_path.h"
#include "content/autopilot/route_planner.h"
#include "content/autopilot/turn_planner.h"
#include "content/map/map_library.h"

namespace content::autopilot {
namespace {

// A hand-made graph: positions and one-way links.
map::LaneGraph Graph(const std::vector<Vec2>& pos, const std::vector<std::pair<int, int>>& links) {
    map::LaneGraph g;
    for (const Vec2& p : pos) {
        map::LanePoint lp;
        lp.pos = p;
        g.points.push_back(lp);
    }
    for (auto [a, b] : links) g.points[static_cast<std::size_t>(a)].next.push_back(b);
    return g;
}

TEST(RoutePlanner, ShortestWayAlongTheLinksOnly) {
    // 0 → 1 → 2 → 3 straight east (30 m); 0 → 4 → 3 a detour north (36.5 m); 3 → 5 a dead end.
    const map::LaneGraph g = Graph({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {10, 10}, {40, 0}},
                                   {{0, 4}, {4, 3}, {0, 1}, {1, 2}, {2, 3}, {3, 5}});
    EXPECT_EQ(PlanRoute(g, 0, 3), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(RouteLength(g, PlanRoute(g, 0, 5)), 40.0f);
    EXPECT_TRUE(PlanRoute(g, 3, 0).empty());  // the links are one-way
    EXPECT_TRUE(PlanRoute(g, 5, 3).empty());
    EXPECT_EQ(PlanRoute(g, 2, 2), (std::vector<int>{2}));
    EXPECT_TRUE(PlanRoute(g, 0, 6).empty());
    EXPECT_TRUE(PlanRoute(g, -1, 3).empty());
}

TEST(RoutePlanner, EqualWaysAreSettledByTheLowerPointIndex) {
    // A diamond with two ways of the same length; the way through the lower index wins whichever way
    // round the points are numbered.
    const std::vector<Vec2> pos{{0, 0}, {10, 5}, {10, -5}, {20, 0}};
    EXPECT_EQ(PlanRoute(Graph(pos, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}), 0, 3), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(PlanRoute(Graph(pos, {{0, 2}, {0, 1}, {2, 3}, {1, 3}}), 0, 3), (std::vector<int>{0, 1, 3}));
    const std::vector<Vec2> swapped{{0, 0}, {10, -5}, {10, 5}, {20, 0}};
    EXPECT_EQ(PlanRoute(Graph(swapped, {{0, 2}, {0, 1}, {2, 3}, {1, 3}}), 0, 3), (std::vector<int>{0, 1, 3}));
}

TEST(RoutePlanner, AgreesWithAnExhaustiveSearchOnAShippedCity) {
    const map::MapLoad load = map::LoadShippedMap("Jakarta");
    ASSERT_TRUE(load.ok()) << load.ErrorText();
    const map::LaneGraph g = map::BuildLaneGraph({load.map.network.get()});
    const int n = static_cast<int>(g.points.size());
    ASSERT_GT(n, 100);
    int reachable = 0;
    for (int k = 0; k < 40; ++k) {
        const int from = (k * 7919) % n, to = (k * 104729 + 17) % n;
        const std::vector<int> mine = PlanRoute(g, from, to), exhaustive = g.Route(from, to);
        ASSERT_EQ(mine.empty(), exhaustive.empty()) << from << " -> " << to;
        if (mine.empty()) continue;
        ++reachable;
        EXPECT_EQ(mine.front(), from);
        EXPECT_EQ(mine.back(), to);
        for (std::size_t i = 1; i < mine.size(); ++i) {
            const auto& next = g.points[static_cast<std::size_t>(mine[i - 1])].next;
            EXPECT_NE(std::find(next.begin(), next.end(), mine[i]), next.end()) << "not a link";
        }
        EXPECT_NEAR(RouteLength(g, mine), g.RouteLength(exhaustive),
                    1e-3f * g.RouteLength(exhaustive) + 1e-3f);
    }
    EXPECT_GT(reachable, 30);
}

TEST(DrivePath, CruisesSlowsForCurvatureAndStops) {
    SpeedLimits limits;  // 10 m/s cruise, 1 m/s² sideways, 0.9 m/s² braking
    // 200 m east, then a quarter circle of 20 m radius turning left, then 300 m north.
    std::vector<Vec2> line;
    for (int x = 0; x <= 200; x += 10) line.push_back({static_cast<float>(x), 0});
    for (int i = 1; i < 32; ++i) {
        const float a = -1.5707963f + 1.5707963f * static_cast<float>(i) / 32;
        line.push_back(Vec2{200, 20} + 20.0f * Vec2{std::cos(a), std::sin(a)});
    }
    for (int y = 20; y <= 320; y += 10) line.push_back({220, static_cast<float>(y)});
    const Vec2 stop{220, 270};
    DrivePath path;
    path.Build(line, line, {}, stop, limits);
    ASSERT_FALSE(path.empty());
    const float arcLength = 20 * 1.5707963f;
    EXPECT_NEAR(path.StopDistance(), 200 + arcLength + 250, 1.5f);
    EXPECT_NEAR(path.SpeedAt(50), limits.cruise, 1e-3f);
    // In the middle of the curve: the speed that gives 1 m/s² sideways on 20 m.
    EXPECT_NEAR(path.SpeedAt(200 + arcLength * 0.5f), std::sqrt(limits.lateralAccel * 20), 0.4f);
    EXPECT_GT(path.CurvatureAt(200 + arcLength * 0.5f), 0.04f);  // turning left
    // Braking for the curve begins before it; nowhere is a slower point ahead closer than braking at
    // the planned rate allows; the stop is approached accordingly.
    EXPECT_LT(path.SpeedAt(195), limits.cruise - 1);
    for (float s = 0; s + 3 < path.StopDistance(); s += 0.5f) {
        const float v = path.SpeedAt(s), ahead = path.SpeedAt(s + 1);
        ASSERT_LE(v * v, ahead * ahead + 2 * limits.decel * 1 + 0.05f) << s;
    }
    for (float d : {40.0f, 10.0f, 2.0f})
        EXPECT_LE(path.SpeedAt(path.StopDistance() - d), std::sqrt(2 * limits.decel * d) + 0.05f) << d;
    EXPECT_EQ(path.SpeedAt(path.StopDistance() + 1), 0.0f);
    // Projections: progress and the side of the line.
    const DrivePath::Projection p = path.Project({100, 1.5f}, 90);
    EXPECT_NEAR(p.s, 100, 0.5f);
    EXPECT_NEAR(p.lateral, 1.5f, 0.05f);
    EXPECT_NEAR(path.ProjectOnCentre({100, -0.7f}, 9).lateral, -0.7f, 1e-3f);
}

// Four narrow streets (one lane each way) meeting at J, each ending in a dead end; the route turns
// left from SOUTH into WEST.
const char* kNarrowCross = R"(map Narrow
node J 0 0
node N 0 300
node S 0 -300
node E 300 0
node W -300 0
road SOUTH S J street
road NORTH J N street
road EAST J E street
road WEST J W street
spawn P road=SOUTH s=100 side=+
)";

TEST(TurnPlanner, ALeftTurnOnNarrowStreetsSwingsWideAndKeepsTheTyresOnTheRoad) {
    const map::MapLoad load = map::LoadMapText(kNarrowCross, "Narrow.map", "Narrow");
    ASSERT_TRUE(load.ok()) << load.ErrorText();
    const map::RoadNetwork& net = *load.map.network;
    const map::LaneGraph g = map::BuildLaneGraph({&net});
    const int from = g.NearestPoint({-1.625f, -200}, {0, 1}), to = g.NearestPoint({-200, -1.625f}, {-1, 0});
    const std::vector<int> route = PlanRoute(g, from, to);
    ASSERT_FALSE(route.empty());
    std::vector<Vec2> lane;
    for (int i : route) lane.push_back(g.points[static_cast<std::size_t>(i)].pos);

    const BusGeometry bus;  // 6 m wheelbase, 10 m tightest radius
    const TurnPlan plan = PlanTurns(g, route, lane, 0, {&net}, bus);
    EXPECT_EQ(plan.turnsPlanned, 1);
    EXPECT_EQ(plan.turnsOffRoad, 0);
    ASSERT_EQ(plan.manoeuvres.size(), 1u);

    // Every tyre of a bus whose rear axle runs the planned line stays on the road; on the lane's own
    // curve the inner rear tyre would cut over the kerb.
    auto tyresOff = [&](const std::vector<Vec2>& line) {
        int off = 0;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 d = line[i + 1] - line[i];
            if (glm::length(d) < 1e-4f) continue;
            const Vec2 h = glm::normalize(d), l = map::LeftOf(h) * bus.halfTrack;
            for (Vec2 w :
                 {line[i] + l, line[i] - l, line[i] + h * bus.wheelbase + l, line[i] + h * bus.wheelbase - l})
                if (!net.OnCarriageway(w)) ++off;
        }
        return off;
    };
    std::vector<Vec2> denseLane;  // the lane curve every metre, as a rear axle would run it
    for (std::size_t i = 0; i + 1 < lane.size(); ++i)
        for (float t = 0; t < 1; t += 1.0f / std::max(1.0f, glm::distance(lane[i], lane[i + 1])))
            denseLane.push_back(glm::mix(lane[i], lane[i + 1], t));
    EXPECT_GT(tyresOff(denseLane), 0);
    EXPECT_EQ(tyresOff(plan.line), 0);

    // No tighter than the bus can steer; it moves out towards the centre line before turning, and is
    // back in its lane on both sides of the manoeuvre.
    float tightest = 1e9f;
    for (std::size_t i = 2; i + 2 < plan.line.size(); ++i) {
        const Vec2 a = plan.line[i - 2], b = plan.line[i], c = plan.line[i + 2];
        const float cross = (b - a).x * (c - b).y - (b - a).y * (c - b).x;
        if (std::fabs(cross) < 1e-6f) continue;
        const float r =
            glm::distance(a, b) * glm::distance(b, c) * glm::distance(a, c) / (2 * std::fabs(cross));
        tightest = std::min(tightest, r);
    }
    EXPECT_GT(tightest, 0.9f * bus.minimumRadius);
    float widest = 0;
    for (const Vec2& p : plan.line)
        if (p.y < -12) widest = std::max(widest, p.x + 1.625f);  // right of the lane, heading north
    EXPECT_GT(widest, 0.8f);
    EXPECT_LT(widest, 3.0f);
    EXPECT_NEAR(plan.line.front().x, -1.625f, 1e-3f);
    EXPECT_NEAR(plan.line.back().y, -1.625f, 1e-3f);
}

TEST(RoutePlanner, TurningRoundAtADeadEndCanBeRuledOut) {
    const map::MapLoad load = map::LoadMapText(kNarrowCross, "Narrow.map", "Narrow");
    ASSERT_TRUE(load.ok()) << load.ErrorText();
    const map::LaneGraph g = map::BuildLaneGraph({load.map.network.get()});
    // Heading north on SOUTH to its other carriageway, behind: only by turning round at a street's end.
    const int from = g.NearestPoint({-1.625f, -200}, {0, 1}), to = g.NearestPoint({1.625f, -250}, {0, -1});
    const std::vector<int> anyWay = PlanRoute(g, from, to);
    ASSERT_FALSE(anyWay.empty());
    EXPECT_GT(RouteLength(g, anyWay), 500);
    EXPECT_TRUE(PlanRoute(g, from, to, RouteRules{150}).empty());
    // Turning left is no turning round.
    EXPECT_FALSE(PlanRoute(g, from, g.NearestPoint({-200, -1.625f}, {-1, 0}), RouteRules{150}).empty());
}

}  // namespace
}  // namespace content::autopilot
