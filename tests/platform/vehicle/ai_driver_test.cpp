// The AI driver base: route following, stuck recovery, brake-zone volumes, and the ray fan.

#include <gtest/gtest.h>

#include "bus_kit.h"
#include "testkit/testkit.h"

using namespace vehicle_test;

namespace {

// Lays the ground for each test but no bus: `car` stays null until SpawnDriver runs or the test
// assigns it.
class AIDriving : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground(world());
    }
    // A bus at the origin heading +z with a driver and a straight route of waypoints every 40 m.
    vehicle::AIDriver* SpawnDriver(int waypoints = 10, float spacing = 40) {
        auto* routeObj = world().CreateObject("Route");
        auto* route = routeObj->AddComponent<vehicle::AIRoute>();
        route->loop = false;
        // Counting from 1 puts the first waypoint one spacing ahead of the bus instead of under
        // it. With the defaults they run from 40 m to 400 m, and as the route does not loop, the
        // last one is its end.
        for (int i = 1; i <= waypoints; ++i)
            world().CreateObject("WP" + std::to_string(i), routeObj)->SetPosition({0, 0, i * spacing});
        car = SpawnBus(world());
        auto* ai = car->go().AddComponent<vehicle::AIDriver>();
        ai->route = route;
        return ai;
    }
    // `pos` is the middle of the box, so the default 4 m height needs y = 2 to stand on y = 0.
    engine::GameObject* Wall(Vec3 pos, Vec3 size = {12, 4, 1}) {
        auto* o = world().CreateObject("Wall");
        o->SetPosition(pos);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    vehicle::CarController* car = nullptr;
};

TEST_F(AIDriving, FollowsItsRouteAndTakesWaypointsInTurn) {
    auto* ai = SpawnDriver();
    EXPECT_TRUE(car->aiControlled) << "the driver takes the controller over";
    ai->maximumSpeed = 40;
    // Fifty steps make one second. 30 s at 40 km/h covers at most about 333 m, short of the last
    // waypoint at 400 m, so the speed read below is cruising speed and not a stop at the route's
    // end.
    Steps(world(), 30 * 50);
    EXPECT_GT(ai->currentWaypoint, 4);
    EXPECT_NEAR(car->go().position().x, 0, 0.5f);
    EXPECT_NEAR(car->speed, 40, 5) << "cruising at its limit";
}

TEST_F(AIDriving, StuckRecoveryReversesBrieflyThenDrivesForwardAgain) {
    auto* ai = SpawnDriver();
    Wall({0, 2, 12});  // the bus's nose is at 6 m: it pushes against the wall
    // Starts with the present direction and grows only on a change, so one full recovery reads
    // forward, -1, 1.
    std::vector<int> directions{car->direction};
    float reverseStarted = -1, reverseEnded = -1, minZ = 1e9f, maxForwardAfter = 0;
    for (int step = 0; step < 20 * 50; ++step) {
        Steps(world(), 1);
        float t = (step + 1) * world().fixedDeltaTime();
        // A change to reverse stamps `reverseStarted`, and a change to forward stamps
        // `reverseEnded`.
        if (car->direction != directions.back()) {
            directions.push_back(car->direction);
            (car->direction < 0 ? reverseStarted : reverseEnded) = t;
        }
        if (reverseStarted > 0 && reverseEnded < 0) minZ = std::min(minZ, car->go().position().z);
        // Three entries mean the bus is in its first forward run after reversing, so speed from
        // before the recovery does not count.
        if (reverseEnded > 0 && directions.size() == 3)
            maxForwardAfter = std::max(maxForwardAfter, car->signedSpeed);
    }
    ASSERT_GE(directions.size(), 3u);
    EXPECT_EQ(directions[1], -1);
    EXPECT_EQ(directions[2], 1);
    // Slow for `stuckTime` (it reaches the wall after about two seconds), then `reverseTime` back.
    EXPECT_GT(reverseStarted, ai->stuckTime);
    // The tolerance is two and a half steps of 0.02 s, since the direction is sampled once a step.
    EXPECT_NEAR(reverseEnded - reverseStarted, ai->reverseTime, 0.05f);
    // The wall's near face is at 12 - 0.5 = 11.5 m and the nose is 6 m ahead of the bus's origin,
    // so the origin is near 5.5 m when it pushes. Below 4 m means it backed off by about 1.5 m or
    // more.
    EXPECT_LT(minZ, 4.0f) << "it backed away from the wall";
    EXPECT_GT(maxForwardAfter, 2.0f) << "forward again under power";
    EXPECT_FALSE(ai->recovering() && directions.size() == 3 && car->direction > 0);
}

TEST_F(AIDriving, BrakeZoneSetsItsTargetSpeedOnEntryAndClearsOnExit) {
    auto* ai = SpawnDriver();
    ai->maximumSpeed = 45;
    auto* zoneObj = world().CreateObject("Zone");
    // Centred on 160 m and 60 m long, the zone spans 130 m to 190 m, which leaves the bus a long
    // run-up to come in fast.
    zoneObj->SetPosition({0, 2, 160});
    auto* box = zoneObj->AddComponent<engine::BoxCollider>();
    box->SetSize({10, 4, 60});
    box->SetTrigger(true);
    zoneObj->AddComponent<vehicle::BrakeZone>()->targetSpeed = 15;
    float speedAtEntry = -1, slowest = 100;
    bool exited = false;
    for (int step = 0; step < 60 * 50 && !exited; ++step) {
        // The flag from before the step is kept, so entry and exit are each seen on the very step
        // they happen.
        bool was = ai->inBrakeZone;
        Steps(world(), 1);
        if (!was && ai->inBrakeZone) speedAtEntry = car->speed;
        if (ai->inBrakeZone) {
            EXPECT_EQ(ai->maximumSpeedInBrakeZone, 15);
            // Only the last 15 m of the zone count, when the braking should be done. The speeds on
            // the way down would say nothing about the target being held.
            if (car->go().position().z > 175) slowest = std::min(slowest, car->speed);
        }
        if (was && !ai->inBrakeZone) exited = true;
    }
    EXPECT_GT(speedAtEntry, 35) << "it came in fast";
    EXPECT_LT(slowest, 18) << "and slowed to the zone's speed";
    EXPECT_TRUE(exited);
    EXPECT_EQ(ai->maximumSpeedInBrakeZone, 0) << "cleared on the way out";
    EXPECT_GT(car->go().position().z, 190);
}

TEST_F(AIDriving, OverlappingBrakeZonesHoldUntilTheLastIsLeft) {
    auto* ai = SpawnDriver();
    ai->maximumSpeed = 30;
    auto zone = [&](float z, float length, float target) {
        auto* o = world().CreateObject("Zone");
        o->SetPosition({0, 2, z});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({10, 4, length});
        box->SetTrigger(true);
        o->AddComponent<vehicle::BrakeZone>()->targetSpeed = target;
    };
    zone(60, 40, 20);                           // 40..80
    zone(90, 40, 10);                           // 70..110
    std::vector<std::pair<float, float>> seen;  // (z, target) whenever the zone state changes
    bool was = false;
    float lastTarget = -1;
    for (int step = 0; step < 40 * 50 && car->go().position().z < 130; ++step) {
        Steps(world(), 1);
        // An entry is added when the flag flips or when the target changes inside a zone. Leaving
        // the first zone at 80 m while still in the second must therefore add nothing, which is
        // why three entries are expected: 20, 10 and out.
        if (ai->inBrakeZone != was || (ai->inBrakeZone && ai->maximumSpeedInBrakeZone != lastTarget)) {
            seen.push_back({car->go().position().z, ai->inBrakeZone ? ai->maximumSpeedInBrakeZone : -1});
            was = ai->inBrakeZone;
            lastTarget = ai->maximumSpeedInBrakeZone;
        }
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].second, 20);
    EXPECT_EQ(seen[1].second, 10) << "the second zone's speed once inside it";
    EXPECT_EQ(seen[2].second, -1) << "out only after the second zone";
    // The first zone ends at 80 m, so an exit past 100 m can only belong to the second.
    EXPECT_GT(seen[2].first, 100);
}

TEST_F(AIDriving, RayFanContributionsFollowTheirRayAndDistance) {
    // A wall 5 m ahead of the origin, seen only by the +7° ray: a thin post to the front right.
    SpawnDriver();
    Steps(world(), 1);
    Vec3 origin = car->go().position();
    // The post has to stand at the height of the rays, so the origin takes the front wheel's
    // height and keeps the bus's own x and z.
    origin.y = car->frontLeftWheel->gameObject()->position().y;
    struct Case {
        vehicle::RayFan::Ray ray;
        float distance;
        float expected;
    };
    // The expected values fit 1 - distance / range, with a range of 20 m for the 7° and 25° rays
    // and 3 m for the 90° ray. Right7 at 5 m gives 1 - 5/20 = 0.75, and Right25 at 10 m gives half
    // of 0.5, as that ray weighs half. Rays on the right count negative and those on the left
    // positive, so the sum steers away from what was hit.
    const Case cases[] = {
        {vehicle::RayFan::Right7, 5, -0.75f},  {vehicle::RayFan::Right7, 15, -0.25f},
        {vehicle::RayFan::Left7, 10, 0.5f},    {vehicle::RayFan::Right25, 10, -0.25f},
        {vehicle::RayFan::Left90, 1.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ray " << c.ray << " at " << c.distance);
        Vec3 dir = vehicle::TurnedForward(car->go(), vehicle::RayFan::Angle(c.ray));
        auto* post = world().CreateObject("Post");
        // The centre is set back by the post's radius, so the ray meets its surface at exactly
        // `c.distance`.
        post->SetPosition(origin + dir * (c.distance + 0.05f));
        post->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        vehicle::RayFan fan;
        fan.Cast(world(), *car, engine::kDefaultRaycastLayers, 20, 20, 3);
        EXPECT_TRUE(fan.counted[c.ray]);
        EXPECT_NEAR(fan.contribution[c.ray], c.expected, 0.01f);
        EXPECT_NEAR(fan.sum, c.expected, 0.01f) << "no other ray sees the post";
        // Removed at once, or the next case's fan would still see this post and its sum would be
        // off.
        world().DestroyImmediate(post);
    }
}

TEST_F(AIDriving, RayFanIgnoresTriggersAndTheVehicleItself) {
    SpawnDriver();
    auto* zone = world().CreateObject("Zone");
    // The box covers 8 m to 12 m ahead and is 20 m wide, well within the 20 m rays, so a solid one
    // would be hit.
    zone->SetPosition({0, 1, 10});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize({20, 4, 4});
    box->SetTrigger(true);
    Steps(world(), 1);
    vehicle::RayFan fan;
    // With all layers in the mask, the layers filter nothing out: the fan itself has to skip
    // triggers and its own vehicle.
    fan.Cast(world(), *car, engine::kAllLayers, 20, 20, 3);
    EXPECT_FALSE(fan.any) << "neither the zone nor the own hull counts";
    EXPECT_EQ(fan.sum, 0);
}

}  // namespace

namespace {

TEST_F(AIDriving, RouteTakesAGivenListOfWaypointsBeforeItsChildren) {
    auto* routeObj = world().CreateObject("Route");
    auto* route = routeObj->AddComponent<vehicle::AIRoute>();
    auto* child = world().CreateObject("Child", routeObj);
    child->SetPosition({0, 0, 500});
    // With no list given, the route falls back on its children.
    EXPECT_EQ(route->Count(), 1);
    // A container elsewhere in the scene lists its waypoints in driving order.
    auto* a = world().CreateObject("A");
    auto* b = world().CreateObject("B");
    a->SetPosition({0, 0, 40});
    b->SetPosition({30, 0, 80});
    route->points = {a, b};
    EXPECT_EQ(route->Count(), 2);
    EXPECT_EQ(route->At(0), a);
    // Index 3 in a list of two wraps to 3 % 2 = 1, which is `b`.
    EXPECT_EQ(route->At(3), b) << "a looping route wraps";
    // `b` is about 11 m from this point and `a` about 39 m.
    EXPECT_EQ(route->Nearest({25, 0, 70}), 1);
    route->loop = false;
    // Without the loop, an index past the end gives null, which marks the end of the route.
    EXPECT_EQ(route->At(2), nullptr);
    car = SpawnBus(world());
    auto* ai = car->go().AddComponent<vehicle::AIDriver>();
    ai->route = route;
    Steps(world(), 20 * 50);
    // The child waypoint lies at 500 m, so a driver that followed the children would not end up
    // within 15 m of `b`.
    EXPECT_LT(glm::length(car->go().position() - b->position()), 15) << "it drove to the end of the list";
    EXPECT_LT(car->speed, 1) << "and stopped there";
}

}  // namespace
