/*
 * Covers how waypoints choose a successor, how they enter and leave the spawn sphere's candidate
 * list as tagged trigger volumes pass over them, and how a gate sends buses to another target. The
 * waypoints stay in place while the volumes and vehicles move: a test puts one out of reach, lets
 * the world settle, then moves it into contact and reads the result. MoveTo runs a few frames
 * after each move, because contact is only noticed while the world runs. The gate tests add a
 * probe that receives the new target by message, in place of a real driver.
 */
#include "traffic/waypoint.h"

#include <gtest/gtest.h>

#include <map>

#include "testkit/testkit.h"
#include "traffic/spawn_sphere.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class WaypointTest : public testkit::WorldTest {
  protected:
    // Has no collider, so it takes no part in trigger contact. That is enough for tests that only
    // follow the links between waypoints.
    Waypoint* Make(const char* name) { return world().CreateObject(name)->AddComponent<Waypoint>(); }
    // A waypoint as the map places it: a small trigger sphere on the road.
    Waypoint* Place(const char* name, const Vec3& at) {
        Waypoint* w = Make(name);
        w->go().SetPosition(at);
        auto* volume = w->go().AddComponent<engine::SphereCollider>();
        volume->SetTrigger(true);
        return w;
    }
    // A moving volume with the given tag, carried by a kinematic body (as the spawn sphere's are).
    GameObject* Volume(const char* tag, const Vec3& at, const Vec3& size = Vec3{1.0f}) {
        GameObject* o = world().CreateObject(std::string("volume ") + tag);
        o->tag = tag;
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        // The waypoints placed by Place have a trigger but no body, so the moving side brings the
        // body for the contact.
        o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return o;
    }
    void MoveTo(GameObject* o, const Vec3& at) {
        o->SetPosition(at);
        Frames(3);
    }
    SpawnSphere* Sphere() { return world().CreateObject("SpawnSphere")->AddComponent<SpawnSphere>(); }
};

TEST_F(WaypointTest, NextIsNoneOnlyOrUniformAmongSuccessors) {
    Waypoint* end = Make("end");
    // An empty successor list gives null, so a caller has to be ready for the end of the road.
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
    // All three must turn up and nothing else. A null result would add a fourth key to the map.
    ASSERT_EQ(seen.size(), 3u);
    // About a third each; the bounds are more than four standard deviations (26) wide.
    for (Waypoint* w : {a, b, c}) EXPECT_NEAR(seen[w], kDraws / 3, 110) << w->go().name;
}

TEST_F(WaypointTest, AWaypointIsACandidateWhileItTouchesAnAddVolume) {
    SpawnSphere* sphere = Sphere();
    Waypoint* w = Place("w", Vec3{0.0f});
    // Starts well out of reach, so the list is empty at first and the later entry can only come
    // from the move.
    GameObject* add = Volume("AddWaypoint", Vec3{20, 0, 0});
    Frames(3);
    EXPECT_TRUE(sphere->wp.empty());

    MoveTo(add, Vec3{0.5f, 0, 0});
    EXPECT_EQ(sphere->wp, std::vector<Waypoint*>{w});
    // At 0.8 the box spans x = 0.3 to 1.3 and still overlaps the sphere at the origin, so this is
    // a move inside one contact and not a new entry.
    MoveTo(add, Vec3{0.8f, 0, 0});  // still inside: no second entry
    EXPECT_EQ(sphere->wp, std::vector<Waypoint*>{w});
    MoveTo(add, Vec3{20, 0, 0});
    EXPECT_TRUE(sphere->wp.empty());
}

TEST_F(WaypointTest, ACandidatePushedOutOfTheFullListDoesNotComeBack) {
    SpawnSphere* sphere = Sphere();
    std::vector<Waypoint*> w;
    for (int i = 0; i < 5; ++i) w.push_back(Place(("w" + std::to_string(i)).c_str(), Vec3{3.0f * i, 0, 0}));
    // A long volume sweeping along +x: it reaches w0 first and also leaves w0 first.
    GameObject* add = Volume("AddWaypoint", Vec3{-20, 0, 0}, Vec3{26, 1, 1});
    // The box is 26 long, so its front edge is 13 ahead of its centre. At step i the front is at
    // 3i + 1, just past waypoint i at 3i and short of the next, so one waypoint joins per step.
    // The back edge ends at -13, so none has left yet. The fifth entry exceeds the list's four
    // places and drops the oldest, w0.
    for (int i = 0; i < 5; ++i) MoveTo(add, Vec3{3.0f * i - 12, 0, 0});
    EXPECT_EQ(sphere->wp, (std::vector<Waypoint*>{w[1], w[2], w[3], w[4]}));

    // The back edge is now at 15 - 13 = 2, past w0 at 0 but not w1 at 3. Leaving must neither
    // disturb the list nor bring w0 back, although it had been touching all along.
    MoveTo(add, Vec3{15, 0, 0});  // w0 leaves: it was not a candidate any more
    EXPECT_EQ(sphere->wp, (std::vector<Waypoint*>{w[1], w[2], w[3], w[4]}));
    // The back edge moves to 5 and passes w1, which is still a candidate and so is removed.
    MoveTo(add, Vec3{18, 0, 0});
    EXPECT_EQ(sphere->wp, (std::vector<Waypoint*>{w[2], w[3], w[4]}));
}

TEST_F(WaypointTest, OnlyTheAddAndRemoveTagsChangeTheCandidates) {
    SpawnSphere* sphere = Sphere();
    Waypoint* w = Place("w", Vec3{0.0f});
    Waypoint* other = Place("other", Vec3{50, 0, 0});
    // Added directly, not by a volume, so both waypoints are listed before anything moves. `other`
    // is 50 m away and is never touched, which shows that a removal affects only the waypoint in
    // contact.
    sphere->AddWaypoint(other);
    sphere->AddWaypoint(w);

    struct Case {
        const char* tag;
        std::vector<Waypoint*> after;
    } cases[] = {
        {"Untagged", {other, w}},
        {"Player", {other, w}},
        {"RemoveWaypoint", {other}},
    };
    for (const Case& c : cases) {
        GameObject* v = Volume(c.tag, Vec3{20, 0, 0});
        Frames(2);
        MoveTo(v, Vec3{0.0f});
        EXPECT_EQ(sphere->wp, c.after) << c.tag;
        MoveTo(v, Vec3{20, 0, 0});  // leaving a volume without the "AddWaypoint" tag changes nothing
        EXPECT_EQ(sphere->wp, c.after) << c.tag;
        // Without this the old volume would still exist during the next case.
        world().Destroy(v);
    }
}

TEST_F(WaypointTest, AnAddVolumeWithoutASpawnSphereIsHarmless) {
    Place("w", Vec3{0.0f});
    GameObject* add = Volume("AddWaypoint", Vec3{20, 0, 0});
    MoveTo(add, Vec3{0.0f});
    MoveTo(add, Vec3{20, 0, 0});
    // With no sphere in the world the instance reference is empty, and both entering and leaving
    // have to cope with that.
    EXPECT_EQ(SpawnSphere::Instance.get(), nullptr);
}

// --- WaypointAlter -----------------------------------------------------------------------------------

// Stands in for a driver: takes a new target waypoint by message.
class TargetProbe : public engine::Component {
    BISKOTA_COMPONENT(TargetProbe, engine::Component)
  public:
    Waypoint* target = nullptr;
    // Counts deliveries, so a target sent twice is noticed even though `target` would look the
    // same.
    int received = 0;
    void SetWaypoint(Waypoint* w) {
        target = w;
        ++received;
    }
    // The message is found by its string name, so that string has to match the one the gate sends.
    // The base class adds its own entries first.
    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        e.Message("SetWaypoint", &TargetProbe::SetWaypoint);
    }
};

class WaypointAlterTest : public WaypointTest {
  protected:
    // A vehicle: a kinematic body with a solid box, and a driver on a child object.
    TargetProbe* Vehicle(const char* tag, const Vec3& at) {
        GameObject* car = world().CreateObject(std::string("car ") + tag);
        car->tag = tag;
        car->SetPosition(at);
        car->AddComponent<engine::BoxCollider>()->SetSize(Vec3{2, 1.5f, 4});
        car->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        // The collider and the tag are on the car, the receiver one level below, so the message
        // has to reach child objects.
        GameObject* driver = world().CreateObject("driver", car);
        auto* probe = driver->AddComponent<TargetProbe>();
        // Gives the driver a known target, so "not redirected" can be checked as still pointing to
        // `start`. SetUp must have made that waypoint before this runs.
        probe->target = start;
        return probe;
    }
    void SetUp() override {
        WaypointTest::SetUp();
        start = Make("start");
        detour = Make("detour");
        GameObject* gate = world().CreateObject("alter");
        auto* volume = gate->AddComponent<engine::BoxCollider>();
        // The gate stays at the origin and is 2 deep, so a vehicle 30 m before or behind it is
        // clear of the volume.
        volume->SetSize(Vec3{6, 3, 2});
        volume->SetTrigger(true);
        gate->AddComponent<WaypointAlter>()->alterWaypoint = detour;
    }
    Waypoint* start = nullptr;
    Waypoint* detour = nullptr;
};

TEST_F(WaypointAlterTest, OnlyABusIsSentToTheOtherWaypoint) {
    struct Case {
        const char* tag;
        bool redirected;
    } cases[] = {{"Bus", true}, {"Untagged", false}, {"Player", false}};
    for (const Case& c : cases) {
        TargetProbe* driver = Vehicle(c.tag, Vec3{0, 0, -30});
        Frames(2);
        // The probe sits on the child, so the car that carries the body is reached through its
        // parent.
        MoveTo(driver->go().parent(), Vec3{0.0f});
        EXPECT_EQ(driver->target, c.redirected ? detour : start) << c.tag;
        // Exactly one message per pass, even though the bus stays inside the gate for several
        // frames.
        EXPECT_EQ(driver->received, c.redirected ? 1 : 0) << c.tag;
        MoveTo(driver->go().parent(), Vec3{0, 0, 30});
        EXPECT_EQ(driver->received, c.redirected ? 1 : 0) << c.tag;  // leaving sends nothing
        world().Destroy(driver->go().parent());
    }
}

TEST_F(WaypointAlterTest, ABusWithNoDriverOnlyLeavesALogLine) {
    GameObject* bus = world().CreateObject("bare bus");
    bus->tag = "Bus";
    bus->SetPosition(Vec3{0, 0, -30});
    bus->AddComponent<engine::BoxCollider>()->SetSize(Vec3{2, 1.5f, 4});
    bus->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    Frames(2);
    // Cleared after the bus has settled outside the gate, so a matching line can only come from
    // the move into it.
    engine::log::ClearTail();
    MoveTo(bus, Vec3{0.0f});
    bool logged = false;
    for (const std::string& line : engine::log::Tail(20))
        logged = logged || line.find("SetWaypoint has no receiver") != std::string::npos;
    // The missing receiver is reported in the log, and the test gets this far because the send did
    // not end the run.
    EXPECT_TRUE(logged);
}

}  // namespace
