// The traffic registry, the continuous spawner with its probe, the one-shot spawner and the crowds.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "hud/ui_manager.h"
#include "testkit/testkit.h"
#include "traffic/ai_manager.h"
#include "traffic/ai_spawner.h"
#include "traffic/ai_spawner2.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/crowd_area.h"
#include "traffic/crowd_point.h"
#include "traffic/lod_detector.h"
#include "traffic/object_pool.h"
#include "traffic/spawn_check.h"
#include "traffic/spawn_sphere.h"
#include "traffic/traffic_layers.h"
#include "traffic/waypoint.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Templates that record their index in the vehicle's name; no body, so they block no probe.
engine::Prefab MakeTemplate(int i) {
    // The index is captured by value because the builder runs at a later spawn, when MakeTemplate
    // has long returned.
    return engine::Prefab{"T" + std::to_string(i), [i](engine::World& w) {
                              GameObject* o = w.CreateObject("T" + std::to_string(i));
                              o->AddComponent<AIWheelDrive>();
                              return o;
                          }};
}
// The registry keeps pointers to these elements, so the vector is built once, never resized and
// lives until the program ends. A vector local to SetUp would leave those pointers dangling.
const std::vector<engine::Prefab>& Templates() {
    static const std::vector<engine::Prefab> t = [] {
        std::vector<engine::Prefab> v;
        for (int i = 0; i < 6; ++i) v.push_back(MakeTemplate(i));
        return v;
    }();
    return t;
}

class TrafficPopulationTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        registry = world().CreateObject("AIManager")->AddComponent<AIManager>();
        // The templates have to be listed before the first frame runs, because that frame creates
        // a pool for each of them.
        for (const auto& t : Templates()) registry->ais.push_back(&t);
        Frames(1);  // the pools
    }
    Waypoint* WaypointAt(const Vec3& at, Waypoint* next = nullptr) {
        GameObject* o = world().CreateObject("Waypoint");
        o->SetPosition(at);
        auto* w = o->AddComponent<Waypoint>();
        if (next) w->nextTargets = {next};
        return w;
    }
    int Active() {
        int n = 0;
        // Recycled vehicles stay in the world as inactive objects, so the check on
        // activeInHierarchy keeps idle ones out of the number.
        for (auto* c : world().FindObjectsOfType<AIWheelDrive>()) n += c->go().activeInHierarchy() ? 1 : 0;
        return n;
    }
    // A parked vehicle: a kinematic body on the traffic layer.
    GameObject* Parked(const Vec3& at) {
        GameObject* o = world().CreateObject("Parked");
        o->layer = traffic::kTrafficLayer;
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 5});
        o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return o;
    }
    SpawnCheck* Probe() {
        GameObject* o = world().CreateObject("SpawnCheck");
        // Returned inactive, since activation is what starts the check. A test sets the waypoint
        // and the position first and then switches the probe on.
        o->SetActive(false);
        o->layer = traffic::kProbeLayer;
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({3, 2, 9});
        // As a trigger the box reports overlaps without pushing the vehicles it touches.
        box->SetTrigger(true);
        o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return o->AddComponent<SpawnCheck>();
    }
    AIManager* registry = nullptr;
};

TEST_F(TrafficPopulationTest, LimitHoldsUntilAVehicleRecyclesItself) {
    registry->maxAI = 10;
    std::vector<AIWheelDrive*> cars;
    for (int i = 0; i < 10; ++i) cars.push_back(AIManager::AI());
    // Checked before cars[3] is used below, as AI() returns null once the limit is reached.
    for (auto* c : cars) ASSERT_TRUE(c);
    EXPECT_EQ(AIManager::AI(), nullptr);
    EXPECT_EQ(registry->spawnedAI, 10);
    // The recycled vehicle lowers the count itself, from 10 to 9, and that makes room for exactly
    // one more.
    cars[3]->Recycling();
    EXPECT_EQ(registry->spawnedAI, 9);
    EXPECT_NE(AIManager::AI(), nullptr);
    EXPECT_EQ(registry->spawnedAI, 10);
}

TEST_F(TrafficPopulationTest, QualityLevelSetsTheLimitAndLoweringItRemovesNobody) {
    // Level 5 stands for anything above the highest level: it gets the same limit of 20 as level
    // 2.
    for (auto [level, limit] : {std::pair{0, 10}, {1, 15}, {2, 20}, {5, 20}}) {
        UIManager::OnQualitySet.Raise(level);
        EXPECT_EQ(registry->maxAI, limit) << level;
    }
    // The loop above ended with a limit of 20, so 14 vehicles fit. Level 0 then lowers the limit
    // to 10, which refuses new vehicles but leaves the 14 driving.
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(AIManager::AI());
    UIManager::OnQualitySet.Raise(0);
    EXPECT_EQ(Active(), 14);
    EXPECT_EQ(AIManager::AI(), nullptr);
    registry->go().SetActive(false);  // disabled, the registry no longer listens
    UIManager::OnQualitySet.Raise(2);
    EXPECT_EQ(registry->maxAI, 10);
}

TEST_F(TrafficPopulationTest, RecycleReturnsEveryActiveVehicle) {
    registry->maxAI = 20;
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(AIManager::AI());
    registry->Recycle();
    EXPECT_EQ(registry->spawnedAI, 0);
    EXPECT_EQ(Active(), 0);
    int idle = 0;
    // Templates are drawn at random, so the seven vehicles may be spread over the six pools in any
    // way. Only the sum is predictable.
    for (const auto& t : Templates()) idle += ObjectPool::Count(world(), t);
    EXPECT_EQ(idle, 7);
}

TEST_F(TrafficPopulationTest, TemplateDrawsFavourTheCommonOnesAndGetAIKeepsOutOfTheCount) {
    registry->maxAI = 100000;
    std::map<std::string, int> seen;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        AIWheelDrive* car = AIManager::AI();
        ++seen[car->go().name];
        // Recycling after each draw keeps at most one counted vehicle on the road, so neither the
        // limit nor a growing world affects the draws.
        car->Recycling();
    }
    // In 4000 draws these shares mean about 264 and 176 vehicles, leaving roughly 0.89 for the
    // other four templates. One standard deviation is about 0.004 or less, so the tolerance of
    // 0.015 is wide enough for chance.
    EXPECT_NEAR(seen["T0"] / double(kDraws), 0.066, 0.015);
    EXPECT_NEAR(seen["T1"] / double(kDraws), 0.044, 0.015);
    std::set<std::string> bus, car;
    // The draws are split by the argument: with true, T0 must not appear but T1 must; with false,
    // neither may appear. These 600 vehicles are never recycled, and the count still stays at 0.
    for (int i = 0; i < 300; ++i) {
        bus.insert(AIManager::GetAI(true)->go().name);
        car.insert(AIManager::GetAI(false)->go().name);
    }
    EXPECT_FALSE(bus.count("T0"));
    EXPECT_TRUE(bus.count("T1"));
    EXPECT_FALSE(car.count("T0") || car.count("T1"));
    EXPECT_EQ(registry->spawnedAI, 0);
    // Vehicles outside the count are not counted back.
    AIManager::GetAI(false)->Recycling();
    // A vehicle from GetAI must not lower the count when it is recycled; otherwise it would read
    // -1 here.
    EXPECT_EQ(registry->spawnedAI, 0);
}

TEST_F(TrafficPopulationTest, ProbeSpawnsAfterHalfASecondUnlessTheSpotIsTaken) {
    Waypoint* next = WaypointAt({0, 0, 30});
    Waypoint* free = WaypointAt({0, 0, 0}, next);
    SpawnCheck* probe = Probe();
    probe->waypoint = free;
    probe->go().SetActive(true);
    // 0.45 s and then 0.55 s bracket the half second the probe waits before it spawns.
    world().Advance(0.45f);
    EXPECT_EQ(registry->spawnedAI, 0);
    world().Advance(0.1f);
    ASSERT_EQ(registry->spawnedAI, 1);
    EXPECT_FALSE(probe->go().activeSelf());
    AIWheelDrive* car = world().FindObjectOfType<AIWheelDrive>();
    // The vehicle appears at the probe's waypoint, so it is sent on to that waypoint's successor
    // and not to the place where it already stands.
    EXPECT_EQ(car->waypoint, next);
    EXPECT_NEAR(glm::dot(car->go().forward(), Vec3(0, 0, 1)), 1, 1e-4f) << "faces its waypoint";

    Waypoint* taken = WaypointAt({50, 0, 0}, next);
    Parked({50, 1, 1});
    // The same probe serves again. It switched itself off after spawning, so it can be moved to
    // the new spot before the next check begins.
    probe->go().SetPosition(taken->go().position());
    probe->waypoint = taken;
    probe->go().SetActive(true);
    // Twice the probe's waiting time, so a spawn would have happened by now if the spot were free.
    // The probe switches itself off in this case too.
    world().Advance(1);
    EXPECT_EQ(registry->spawnedAI, 1) << "a parked vehicle takes the spot";
    EXPECT_FALSE(probe->go().activeSelf());
}

TEST_F(TrafficPopulationTest, SpawnCycleIsThreeAttemptsOneSecondApartThenAThreeSecondPause) {
    auto* sphere = world().CreateObject("SpawnSphere")->AddComponent<SpawnSphere>();
    sphere->checker = Probe();
    Waypoint* next = WaypointAt({0, 0, 500});
    for (int i = 0; i < 5; ++i) sphere->AddWaypoint(WaypointAt({i * 100.0f, 0, 0}, next));
    // The candidate list holds at most four waypoints, so the fifth one added pushes another out.
    ASSERT_EQ(sphere->wp.size(), 4u);
    registry->maxAI = 100;
    Frames(1);  // Start begins the first cycle
    const float t0 = world().time();
    // Advances to a moment counted from t0 and returns the number of vehicles by then. Calls have
    // to use rising times, because the world cannot go back.
    auto at = [&](float t) {
        world().Advance(t0 + t - world().time());
        return registry->spawnedAI;
    };
    // Attempts start at 0, 1 and 2 s, and each vehicle follows half a second later, at 0.5, 1.5
    // and 2.5. With the last second and the 3 s pause a cycle takes 6 s, so the next vehicles come
    // at 6.5, 7.5 and 8.5, and the seventh at 12.5. The times asked for lie just before or after
    // these moments.
    EXPECT_EQ(at(0.4f), 0);
    EXPECT_EQ(at(0.6f), 1);
    EXPECT_EQ(at(1.6f), 2);
    EXPECT_EQ(at(2.6f), 3);
    EXPECT_EQ(at(6.4f), 3);
    EXPECT_EQ(at(6.7f), 4);
    EXPECT_EQ(at(12.7f), 7);
}

TEST_F(TrafficPopulationTest, OneShotSpawnerUsesEveryWaypointBeforeAnyTwiceAndSkipsTakenSpots) {
    auto* spawner = world().CreateObject("AISpawner")->AddComponent<AISpawner>();
    Waypoint* next = WaypointAt({0, 0, 900});
    for (int i = 0; i < 5; ++i) spawner->wp.push_back(WaypointAt({i * 50.0f, 0, 0}, next));
    registry->maxAI = 1000;
    std::set<int> counts;
    for (int burst = 0; burst < 12; ++burst) {
        const int before = registry->spawnedAI;
        spawner->Spawn();
        // A burst is spread over time, so the test waits until it is complete before counting.
        world().Advance(5);
        const int made = registry->spawnedAI - before;
        counts.insert(made);
        EXPECT_TRUE(made == 3 || made == 4) << made;
        // The cars of one burst stand on different waypoints.
        std::set<std::pair<int, int>> spots;
        int fresh = 0;
        for (auto* c : world().FindObjectsOfType<AIWheelDrive>()) {
            // Waypoints are 50 m apart, so whole metres are enough to tell them apart. Two cars on
            // one waypoint would collapse into a single entry and make the set smaller than
            // `fresh`.
            spots.insert({int(c->go().position().x), int(c->go().position().z)});
            ++fresh;
            // Clears the road for the next burst, which then starts with all five spots empty.
            c->Recycling();
        }
        EXPECT_EQ(static_cast<int>(spots.size()), fresh);
    }
    EXPECT_EQ(counts.size(), 2u) << "both 3 and 4 come up";

    // Drops earlier log lines, so the overlaps counted below belong to the blocked burst alone.
    engine::log::ClearTail();
    GameObject* blocker = world().CreateObject("Blocker");
    // The box reaches from x = -200 to 200 and so covers all five waypoints, which lie between 0
    // and 200.
    blocker->AddComponent<engine::BoxCollider>()->SetSize({400, 2, 2});
    spawner->mask = 1u;  // the blocker's layer
    const int before = registry->spawnedAI;
    spawner->Spawn();
    world().Advance(5);
    EXPECT_EQ(registry->spawnedAI, before);
    int overlaps = 0;
    for (const std::string& line : engine::log::Tail(20))
        overlaps += line.find("overlap") != std::string::npos;
    // A burst makes at least three attempts, and each blocked one leaves a line.
    EXPECT_GE(overlaps, 3);
}

TEST_F(TrafficPopulationTest, CrowdAreaReleasesWhatTheLimitAllowsOneEveryOneAndAHalfSeconds) {
    Waypoint* next = WaypointAt({0, 0, 100});
    Waypoint* entry = WaypointAt({0, 0, 0}, next);
    // Turns the spawn point toward +x while the next waypoint lies along +z. A vehicle that faced
    // its target, as the probe's does, would fail the check below.
    entry->go().SetEulerAngles({0, 90, 0});
    auto* crowd = world().CreateObject("CrowdArea")->AddComponent<CrowdArea>();
    crowd->spawnPoint = entry;
    registry->maxAI = 2;
    crowd->Populate();
    Frames(1);
    // The first vehicle comes at once, without waiting for the 1.5 s interval.
    EXPECT_EQ(registry->spawnedAI, 1);
    world().Advance(1.6f);
    EXPECT_EQ(registry->spawnedAI, 2);
    // Brings the total to a little over 7.6 s, past the end of the routine. The limit of 2 refused
    // each release after the second.
    world().Advance(6);
    EXPECT_EQ(registry->spawnedAI, 2);
    for (auto* c : world().FindObjectsOfType<AIWheelDrive>()) {
        EXPECT_EQ(c->waypoint, next);
        EXPECT_NEAR(glm::dot(c->go().forward(), Vec3(1, 0, 0)), 1, 1e-4f) << "the spawn point's rotation";
    }
    // The routine is done after 7.5 s: freeing places releases no more.
    for (auto* c : world().FindObjectsOfType<AIWheelDrive>()) c->Recycling();
    // Two full intervals: a routine that was still running would have filled the freed places.
    world().Advance(3);
    EXPECT_EQ(registry->spawnedAI, 0);
}

TEST_F(TrafficPopulationTest, CrowdSpawnerFillsEveryPointInOneFrameFacingItsTarget) {
    auto* spawner = world().CreateObject("AISpawner2")->AddComponent<AISpawner2>();
    for (int i = 0; i < 4; ++i) {
        auto* p = world().CreateObject("CrowdPoint")->AddComponent<CrowdPoint>();
        p->go().SetPosition({i * 10.0f, 0, 0});
        // The target lies diagonally ahead, at 45 degrees, so a vehicle left in its default
        // direction cannot pass the facing check.
        p->target = WaypointAt({i * 10.0f + 10, 0, 10});
        spawner->cp.push_back(p);
    }
    // A limit of 0 shows that this spawner does not ask for room: four vehicles appear all the
    // same, and none is added to the count.
    registry->maxAI = 0;
    spawner->Populate();
    const auto cars = world().FindObjectsOfType<AIWheelDrive>();
    ASSERT_EQ(cars.size(), 4u);
    for (auto* c : cars) {
        ASSERT_TRUE(c->waypoint);
        const Vec3 to = glm::normalize(c->waypoint->go().position() - c->go().position());
        EXPECT_NEAR(glm::dot(c->go().forward(), to), 1, 1e-4f);
    }
    EXPECT_EQ(registry->spawnedAI, 0);
}

TEST_F(TrafficPopulationTest, CrowdSpawnerLeavesATakenPointEmpty) {
    auto* spawner = world().CreateObject("AISpawner2")->AddComponent<AISpawner2>();
    spawner->mask = 1u << traffic::kTrafficLayer;
    for (int i = 0; i < 3; ++i) {
        auto* p = world().CreateObject("CrowdPoint")->AddComponent<CrowdPoint>();
        p->go().SetPosition({i * 20.0f, 0, 0});
        p->target = WaypointAt({i * 20.0f, 0, 10});
        spawner->cp.push_back(p);
    }
    GameObject* parked = world().CreateObject("Parked");
    parked->layer = traffic::kTrafficLayer;
    // The points are 20 m apart and the box is only 2 m wide, so it covers the middle point alone
    // and two of three get a vehicle.
    parked->SetPosition({20, 0.5f, 0});
    parked->AddComponent<engine::BoxCollider>()->SetSize({2, 1.5f, 4});
    Frames(1);
    spawner->Populate();
    EXPECT_EQ(world().FindObjectsOfType<AIWheelDrive>().size(), 2u)
        << "the point with a car on it stays empty";
}

TEST_F(TrafficPopulationTest, LODDetectorStartsAwayOnEveryEnable) {
    GameObject* o = world().CreateObject("LOD");
    // The listener has to be attached before the first enable, because that enable already raises
    // the event. On an active object the first exit would be missed.
    o->SetActive(false);
    auto* lod = o->AddComponent<LODDetector>();
    int exits = 0;
    lod->OnPlayerExit.AddBound([&] { ++exits; });
    o->SetActive(true);
    EXPECT_EQ(exits, 1);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(exits, 2);
}

}  // namespace
