// Ray casts and sphere overlaps against layer masks and triggers.

#include <gtest/gtest.h>

#include <functional>

#include "scene_kit.h"
#include "testkit/testkit.h"

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vec3;
using physics_test::StaticBox;

namespace {

constexpr int kWallLayer = 8;
constexpr int kCarLayer = 9;

// Along +z from the origin: a trigger at 5 m (Default layer), a car-layer box at 10 m, a wall at 20 m.
class Queries : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        trigger = StaticBox(world(), "Trigger", {0, 0, 5}, {2, 2, 1}, 0, true);
        car = StaticBox(world(), "Car", {0, 0, 10}, {2, 2, 2}, kCarLayer);
        wall = StaticBox(world(), "Wall", {0, 0, 20}, {10, 10, 1}, kWallLayer);
    }
    engine::GameObject *trigger = nullptr, *car = nullptr, *wall = nullptr;
};

TEST_F(Queries, ClosestRayHitReportsColliderObjectPointNormalDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0, 0}, {0, 0, 2}, hit, 100, 1u << kWallLayer));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_EQ(hit.collider, wall->GetComponent<engine::Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 19.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(hit.isTrigger());
}

TEST_F(Queries, RayMasksAndTriggerInteractionChooseTheFirstHit) {
    struct Case {
        const char* name;
        std::uint32_t mask;
        QueryTriggerInteraction q;
        float maxDistance;
        const char* expected;  // null: no hit
    };
    const Case cases[] = {
        {"everything, triggers by default", engine::kAllLayers, QueryTriggerInteraction::UseGlobal, 100,
         "Trigger"},
        {"everything, triggers ignored", engine::kAllLayers, QueryTriggerInteraction::Ignore, 100, "Car"},
        {"cars and walls only", (1u << kCarLayer) | (1u << kWallLayer), QueryTriggerInteraction::Collide, 100,
         "Car"},
        {"walls only", 1u << kWallLayer, QueryTriggerInteraction::Collide, 100, "Wall"},
        {"walls, too short", 1u << kWallLayer, QueryTriggerInteraction::Collide, 15, nullptr},
        {"an empty layer", 1u << 20, QueryTriggerInteraction::Collide, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool any = Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.q);
        EXPECT_EQ(any, c.expected != nullptr);
        if (any && c.expected) {
            EXPECT_EQ(hit.gameObject->name, c.expected);
            EXPECT_EQ(hit.isTrigger(), std::string(c.expected) == "Trigger");
        }
    }
}

TEST_F(Queries, GlobalSwitchDecidesWhetherUseGlobalSeesTriggers) {
    Physics::SetQueriesHitTriggers(world(), false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, car);
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, hit, 100, engine::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject, trigger);
}

TEST_F(Queries, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::RaycastAll(world(), {0, 0, 0}, {0, 0, 1}, hits, 100, engine::kAllLayers,
                                  QueryTriggerInteraction::Collide),
              3);
    EXPECT_EQ(hits[0].gameObject, trigger);
    EXPECT_EQ(hits[1].gameObject, car);
    EXPECT_EQ(hits[2].gameObject, wall);
    EXPECT_NEAR(hits[1].distance, 9.0f, 1e-3f);
    EXPECT_TRUE(hits[0].isTrigger());
    EXPECT_EQ(Physics::RaycastAll(world(), {0, 0, 0}, {0, 0, 1}, hits, 100, engine::kAllLayers,
                                  QueryTriggerInteraction::Ignore),
              2);
}

TEST_F(Queries, RayFromInsideAVehicleSkipsItsOwnBody) {
    auto* bus = world().CreateObject("Bus");
    bus->SetPosition({0, 0, 30});
    auto* hull = world().CreateObject("Hull", bus);
    hull->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 4});
    bus->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    const std::uint32_t mask = 1u | (1u << kWallLayer);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(world(), {0, 0, 33}, {0, 0, -1}, hit, 100, mask, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject, hull);
    EXPECT_EQ(hit.rigidbody, bus->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(hit.root(), bus);
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0, 33}, {0, 0, -1}, hit, 100, mask,
                                 QueryTriggerInteraction::Ignore, bus));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_NEAR(hit.distance, 12.5f, 1e-3f);
}

TEST_F(Queries, DisabledColliderIsNotHit) {
    wall->GetComponent<engine::Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, 100, 1u << kWallLayer));
    wall->GetComponent<engine::Collider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, 100, 1u << kWallLayer));
}

TEST_F(Queries, SphereOverlapFindsTouchingCollidersOnTheMask) {
    struct Case {
        const char* name;
        Vec3 centre;
        float radius;
        std::uint32_t mask;
        QueryTriggerInteraction q;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"touches the car",
         {0, 0, 8.6f},
         0.5f,
         engine::kAllLayers,
         QueryTriggerInteraction::Collide,
         {"Car"}},
        {"just short of the car",
         {0, 0, 8.4f},
         0.5f,
         engine::kAllLayers,
         QueryTriggerInteraction::Collide,
         {}},
        {"trigger and car",
         {0, 0, 7.5f},
         2.0f,
         engine::kAllLayers,
         QueryTriggerInteraction::Collide,
         {"Trigger", "Car"}},
        {"trigger ignored", {0, 0, 7.5f}, 2.0f, engine::kAllLayers, QueryTriggerInteraction::Ignore, {"Car"}},
        {"car masked out",
         {0, 0, 7.5f},
         2.0f,
         ~(1u << kCarLayer),
         QueryTriggerInteraction::Collide,
         {"Trigger"}},
        {"inside the wall", {3, 2, 20}, 0.1f, 1u << kWallLayer, QueryTriggerInteraction::Collide, {"Wall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Collider*> found;
        int n = Physics::OverlapSphere(world(), c.centre, c.radius, found, c.mask, c.q);
        std::vector<std::string> names;
        for (auto* col : found) names.push_back(col->go().name);
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(n, static_cast<int>(found.size()));
        EXPECT_EQ(names, expected);
        EXPECT_EQ(Physics::CheckSphere(world(), c.centre, c.radius, c.mask, c.q), !expected.empty());
    }
}

TEST_F(Queries, QueriesFollowAStaticColliderThatWasMoved) {
    car->SetPosition({0, 0, 50});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, hit, 100, 1u << kCarLayer));
    EXPECT_NEAR(hit.distance, 49.0f, 1e-3f) << "a moved static collider is synced before the first step";
    physics_test::Steps(world(), 1);
    car->SetPosition({0, 0, 12});
    physics_test::Steps(world(), 1);
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, hit, 100, 1u << kCarLayer));
    EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);
}

TEST_F(Queries, CapsuleAndSphereShapesAreHitAtTheirSurface) {
    auto* cap = world().CreateObject("Capsule");
    cap->SetPosition({5, 0, 0});
    auto* c = cap->AddComponent<engine::CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(3);
    auto* ball = world().CreateObject("Ball");
    ball->SetPosition({0, 5, 0});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(1.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0.8f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject, cap);
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f) << "the cylinder part of an upright capsule";
    EXPECT_FALSE(Physics::Raycast(world(), {0, 1.6f, 0}, {1, 0, 0}, 100)) << "above the capsule's top";
    ASSERT_TRUE(Physics::Raycast(world(), {0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject, ball);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

}  // namespace

namespace {

class StaticMoves : public testkit::WorldTest {};

TEST_F(StaticMoves, StaticCollidersFollowMovesOfTheirAncestors) {
    // A barrier arm two levels below a toll plaza, and a second plaza it can be moved to.
    auto* plaza = world().CreateObject("Plaza");
    auto* gate = world().CreateObject("Gate", plaza);
    auto* arm = world().CreateObject("Arm", gate);
    arm->localPosition = {0, 1, 0};
    arm->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* otherPlaza = world().CreateObject("OtherPlaza");
    otherPlaza->SetPosition({0, 0, 40});
    // A sibling that never moves shares the ancestors.
    auto* post = world().CreateObject("Post", gate);
    post->localPosition = {5, 1, 0};
    post->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    struct Case {
        const char* name;
        std::function<void()> move;
        Vec3 expectedCentre;
    };
    const Case cases[] = {
        {"as built", [] {}, {0, 1, 0}},
        {"the plaza moves",
         [&] {
             plaza->localPosition = {0, 0, 10};
         },
         {0, 1, 10}},
        {"the gate turns", [&] { gate->localRotation = engine::Euler(0, 90, 0); }, {0, 1, 10}},
        {"the gate slides",
         [&] {
             gate->localPosition = {3, 0, 0};
         },
         {3, 1, 10}},
        {"the arm moves to the other plaza", [&] { arm->SetParent(otherPlaza, false); }, {0, 1, 40}},
        {"the old plaza moves again",
         [&] {
             plaza->localPosition = {0, 0, 20};
         },
         {0, 1, 40}},
        {"the new plaza moves",
         [&] {
             otherPlaza->localPosition = {0, 0, 50};
         },
         {0, 1, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        physics_test::Steps(world(), 1);
        std::vector<engine::Collider*> found;
        Physics::OverlapSphere(world(), c.expectedCentre, 0.1f, found);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(&found[0]->go(), arm);
    }
    std::vector<engine::Collider*> found;
    Physics::OverlapSphere(world(), post->position(), 0.1f, found);
    ASSERT_EQ(found.size(), 1u) << "the post went along with the gate";
    EXPECT_EQ(&found[0]->go(), post);
}

}  // namespace

// A road box two kilometres long: a downward ray meets its top within a centimetre wherever it is
// cast (wheel rays only have centimetres to spare), and reports the road's own collider.
TEST(LongBoxRays, MeetTheTopAllAlongAndReportTheBox) {
    testkit::ResetAll();
    engine::World world(1);
    auto* road = StaticBox(world, "Road", {0, -0.5f, 1000}, {40, 1, 2100}, 0);
    for (float z = -40; z <= 2040; z += 37) {
        for (float x : {-19.0f, 0.0f, 13.5f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(world, {x, 2, z}, {0, -1, 0}, hit, 10)) << x << ", " << z;
            EXPECT_EQ(hit.gameObject, road);
            EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << x << ", " << z;
        }
    }
}
