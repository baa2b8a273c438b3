// The minimap's route line in a city's driving scene: it runs along the lanes from the bus to the
// trip's terminal through the next stop, loses the stretch behind the bus as the bus moves on, is
// planned again when the bus leaves it, and leads to another terminal once a trip has ended there.
#include "content/scenes_essential/minimap_route.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/city_drive.h"
#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "platform/desktop/publisher.h"
#include "testkit/testkit.h"

namespace {

using content::MinimapRoute;
using content::map::Vec2;

Vec2 Flat(const engine::Vec3& p) {
    return {p.x, p.z};
}

// How far `p` lies from the polyline.
float DistanceTo(const std::vector<Vec2>& line, Vec2 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], d = line[i + 1] - a;
        const float t = std::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::distance(p, a + d * t));
    }
    return best;
}

float Length(const std::vector<engine::Vec3>& pts) {
    float l = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) l += glm::distance(Flat(pts[i - 1]), Flat(pts[i]));
    return l;
}

class MinimapRouteTest : public testkit::WorldTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
        desktop::InstallPublisher(world(), desktop::PublisherMode::Simulate);
        engine::Settings().SetString("StartCity", GetParam());
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        Frames(8);
        route = world().FindObjectOfType<MinimapRoute>();
        ASSERT_NE(route, nullptr);
        const content::map::MapLoad load = content::map::LoadShippedMap(GetParam());
        ASSERT_TRUE(load.ok());
        goals = content::autopilot::CityGoals(load.map);
    }
    const content::autopilot::AutopilotGoal* Goal(const std::string& name) const {
        for (const auto& g : goals)
            if (g.name == name) return &g;
        return nullptr;
    }
    static vehicle::CarController* Bus() { return BusElementAssistant::Vehicle(); }
    // Puts the bus on the route's point `i`, facing along it.
    void PutOnRoute(std::size_t i) {
        const std::vector<Vec2>& line = route->route();
        const Vec2 d = line[i + 1] - line[i];
        const float heading = std::atan2(d.x, d.y) * 180.0f / 3.14159265f;
        Bus()->Teleport({line[i].x, 0.3f, line[i].y}, engine::Euler(0, heading, 0));
        Frames(2);
    }
    MinimapRoute* route = nullptr;
    std::vector<content::autopilot::AutopilotGoal> goals;
};

TEST_P(MinimapRouteTest, TheLineRunsFromTheBusAlongTheLanesToTheTerminalThroughTheNextStop) {
    ASSERT_FALSE(route->terminal.empty());
    const auto* terminal = Goal(route->terminal);
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(terminal->terminal);
    const std::vector<Vec2>& line = route->route();
    ASSERT_GE(line.size(), 3u);
    // Unbroken along the lanes (their points lie at most 12 m apart) and ending at the terminal.
    for (std::size_t i = 1; i < line.size(); ++i) EXPECT_LE(glm::distance(line[i - 1], line[i]), 30.0f) << i;
    EXPECT_LT(glm::distance(line.back(), terminal->pose.pos), 15.0f);

    const auto& near = route->toHalte->points;
    ASSERT_GE(near.size(), 2u);
    EXPECT_LT(glm::distance(Flat(near.front()), Flat(Bus()->go().position())), 2.0f);
    for (std::size_t i = 1; i < near.size(); ++i) EXPECT_LT(DistanceTo(line, Flat(near[i])), 0.01f);
    if (route->nextHalte.empty()) {
        EXPECT_TRUE(route->toTerminal->points.empty());
        EXPECT_LT(glm::distance(Flat(near.back()), line.back()), 0.01f);
    } else {
        // The first line stops at the next stop, the second goes on from there to the terminal.
        const auto* halte = Goal(route->nextHalte);
        ASSERT_NE(halte, nullptr);
        EXPECT_LT(glm::distance(Flat(near.back()), halte->pose.pos), 6.0f);
        const auto& far = route->toTerminal->points;
        ASSERT_GE(far.size(), 2u);
        EXPECT_EQ(far.front(), near.back());
        EXPECT_LT(glm::distance(Flat(far.back()), line.back()), 0.01f);
    }
    EXPECT_NEAR(route->distanceToGo, Length(near) + Length(route->toTerminal->points), 1.0f);
}

TEST_P(MinimapRouteTest, DrivingOnShortensTheLineAndLeavingItPlansAgain) {
    const std::vector<Vec2> line = route->route();
    ASSERT_GE(line.size(), 10u);
    const int plans = route->plans;
    const float before = route->distanceToGo;

    // Half-way along: the part behind the bus is gone, the route is the same one.
    PutOnRoute(line.size() / 2);
    EXPECT_EQ(route->plans, plans);
    EXPECT_LT(route->distanceToGo, before - 20);
    const auto& near = route->toHalte->points;
    ASSERT_GE(near.size(), 2u);
    EXPECT_LT(glm::distance(Flat(near.front()), line[line.size() / 2]), 1.0f);

    // Near the end every stop is behind: one line straight to the terminal.
    PutOnRoute(line.size() - 2);
    EXPECT_TRUE(route->nextHalte.empty());
    EXPECT_TRUE(route->toTerminal->points.empty());
    EXPECT_LT(route->distanceToGo, 13.0f);

    // Far off the route (where the route began, facing the other way): a new route from there.
    const Vec2 d = line[1] - line[0];
    const float back = std::atan2(-d.x, -d.y) * 180.0f / 3.14159265f;
    Bus()->Teleport({line[0].x, 0.3f, line[0].y}, engine::Euler(0, back, 0));
    Frames(40);
    EXPECT_GT(route->plans, plans);
    // It starts in a lane beside the bus, running the way the bus faces.
    const auto& again = route->toHalte->points;
    ASSERT_GE(again.size(), 2u);
    EXPECT_LT(glm::distance(Flat(again.front()), Flat(Bus()->go().position())), 10.0f);
    EXPECT_GT(glm::dot(glm::normalize(Flat(again[1] - again[0])), -glm::normalize(d)), 0.7f);
}

// The cities with two terminals or more of their own (the intercity road has one).
class MinimapRouteTripTest : public MinimapRouteTest {};

TEST_P(MinimapRouteTripTest, ATripEndedAtTheTerminalLeadsTheLineToAnotherOne) {
    const std::string first = route->terminal;
    const auto* terminal = Goal(first);
    ASSERT_NE(terminal, nullptr);
    const int plans = route->plans;
    // The trip ends there: that terminal is where the next one starts.
    EasySaveManager::Start_Location(terminal->location);
    GameManager::StartTrip();
    Frames(2);
    EXPECT_GT(route->plans, plans);
    EXPECT_FALSE(route->terminal.empty());
    EXPECT_NE(route->terminal, first);
}

// The main camera draws the city without the route; the minimap camera sees it.
TEST_P(MinimapRouteTest, OnlyTheMinimapCameraSeesTheLine) {
    const engine::Camera* main = world().Find("MainCamera")->GetComponent<engine::Camera>();
    const engine::Camera* minimap =
        world().Find("Bus")->FindDeep("MinimapCamera")->GetComponent<engine::Camera>();
    const int layer = route->toHalte->go().layer;
    EXPECT_FALSE((main->cullingMask >> layer) & 1u);
    EXPECT_TRUE((minimap->cullingMask >> layer) & 1u);
}

INSTANTIATE_TEST_SUITE_P(Cities, MinimapRouteTest,
                         ::testing::Values("Jakarta", "Bandung", "Semarang", "Jogjakarta", "SMG-JGJ"));
INSTANTIATE_TEST_SUITE_P(Cities, MinimapRouteTripTest,
                         ::testing::Values("Jakarta", "Bandung", "Semarang", "Jogjakarta"));

}  // namespace
