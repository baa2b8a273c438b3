// The junction box: who may drive in for which curve, first come first served, room beyond the box,
// the player's bus, and the driver's gate in front of it.
#include "traffic/junction_box.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/traffic_layers.h"
#include "traffic/waypoint.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// A crossroads at the origin, 20 m across. Curves (each entry → one inner point → exit):
//   N: from the south straight north on x = +1.6;  S: from the north straight south on x = -1.6;
//   E: from the west straight east on z = -1.6;    L: from the south (N's entry), turning left (west).
class JunctionBoxTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        traffic::SetupTrafficLayers(world());
        GameObject* group = world().CreateObject("Junction X");
        box = group->AddComponent<JunctionBox>();
        // N and L share this very waypoint object as their entry; the same-entry case in the tests
        // depends on it.
        Waypoint* south = Point(nullptr, {1.6f, 0, -10}, {0, 0, 1});
        Add(group, south, {1.6f, 0, 0}, Point(nullptr, {1.6f, 0, 10}, {0, 0, 1}));  // N
        Add(group, Point(nullptr, {-1.6f, 0, 10}, {0, 0, -1}), {-1.6f, 0, 0},
            Point(nullptr, {-1.6f, 0, -10}, {0, 0, -1}));  // S
        Add(group, Point(nullptr, {-10, 0, -1.6f}, {1, 0, 0}), {0, 0, -1.6f},
            Point(nullptr, {10, 0, -1.6f}, {1, 0, 0}));                               // E
        Add(group, south, {-2, 0, -4}, Point(nullptr, {-10, 0, -1.6f}, {-1, 0, 0}));  // L
        box->centre = {0, 0, 0};
        box->radius = 8;
        // Seal comes last, once all curves, the centre and the radius are in place.
        box->Seal();
        Frames(1);
    }
    // The waypoint's forward axis is set to dir, so dir must not be zero.
    Waypoint* Point(GameObject* parent, const Vec3& at, const Vec3& dir) {
        GameObject* o = world().CreateObject("Waypoint", parent);
        o->SetPosition(at);
        o->LookAt(at + dir);
        return o->AddComponent<Waypoint>();
    }
    void Add(GameObject* group, Waypoint* entry, const Vec3& inner, Waypoint* exit) {
        JunctionBox::Curve c;
        c.entry = entry;
        // The inner point faces the exit: for N, from (1.6, 0, 0) to (1.6, 0, 10) gives (0, 0, 1).
        // The two points must differ, or there is no direction to normalize.
        c.first = Point(group, inner, glm::normalize(exit->go().position() - inner));
        c.exit = exit;
        c.line = {entry->go().position(), inner, exit->go().position()};
        box->AddCurve(std::move(c));
    }
    // Has neither collider nor body, so it acts only as the holder or asker of a curve and cannot
    // block an exit lane physically.
    GameObject* Car(const char* name, const Vec3& at = {0, 0, -30}) {
        GameObject* o = world().CreateObject(name);
        o->SetPosition(at);
        return o;
    }
    // Gravity is off because there is no ground here and the body would fall away from its height.
    // The frame run at the end lets the world take it in before a test asks the box.
    GameObject* Body(const Vec3& at, int layer, const char* tag = "Untagged") {
        GameObject* o = world().CreateObject("Body");
        o->layer = layer;
        o->tag = tag;
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize({2, 1.5f, 4});
        o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        Frames(1);
        return o;
    }
    // Curve numbers, in the order of the Add calls in SetUp; both must change together.
    enum { N, S, E, L };
    JunctionBox* box = nullptr;
};

TEST_F(JunctionBoxTest, ACurveIsRefusedWhileACrossingOrMergingOneIsHeld) {
    struct Case {
        int held, asked;
        bool wide, granted;
        const char* why;
    };
    const Case cases[] = {
        {N, E, false, false, "they cross"},
        {N, L, false, true, "the same entry: one follows the other"},
        {N, S, false, true, "opposite lanes 3.2 m apart pass"},
        {N, S, true, false, "but not beside the bus, which swings out"},
        {E, L, false, false, "they merge into the same exit"},
    };
    for (const Case& c : cases) {
        GameObject* first = Car("First");
        GameObject* second = Car("Second");
        ASSERT_TRUE(box->Request(*first, c.held, 4, false));
        EXPECT_EQ(box->Request(*second, c.asked, 4, c.wide), c.granted) << c.why;
        box->Release(*first);
        // Where the second car was already granted its curve, this repeats the request while
        // holding it, which must still succeed.
        EXPECT_TRUE(box->Request(*second, c.asked, 4, c.wide)) << "free once the first has left: " << c.why;
        box->Release(*second);
        world().DestroyImmediate(first);
        world().DestroyImmediate(second);
    }
}

TEST_F(JunctionBoxTest, WhoWaitedLongerForACrossingCurveGoesFirstAndAnUnrepeatedRequestLapses) {
    GameObject* crossing = Car("Crossing");
    GameObject* early = Car("Early");
    GameObject* late = Car("Late");
    ASSERT_TRUE(box->Request(*crossing, E, 4, false));
    // Frames between the requests let time pass, so that Early has measurably waited longer than
    // Late.
    Frames(1);
    // The refused request is also what puts Early in the queue; the next refusal of Late depends
    // on it, although E itself is free by then.
    EXPECT_FALSE(box->Request(*early, N, 4, false)) << "N crosses the held E";
    box->Release(*crossing);
    Frames(1);
    EXPECT_FALSE(box->Request(*late, E, 4, false)) << "N has waited longer for a curve that crosses E";
    EXPECT_TRUE(box->Request(*early, N, 4, false));
    box->Release(*early);
    // Waiting again, then no longer asking (held up by something else): after a moment it lapses.
    ASSERT_TRUE(box->Request(*crossing, E, 4, false));
    EXPECT_FALSE(box->Request(*early, N, 4, false));
    box->Release(*crossing);
    // Early does not ask again during this half second, so its claim on N is gone. Were it still
    // waiting, Late would be refused as before.
    world().Advance(0.5f);
    EXPECT_TRUE(box->Request(*late, E, 4, false));
}

TEST_F(JunctionBoxTest, NoEntryWhileTheExitLaneHasNoRoom) {
    GameObject* car = Car("Car");
    // The body is 4 m long and covers z 11 to 15, so its back is 1 m past N's exit at z 10.
    GameObject* standing = Body({1.6f, 1, 13}, traffic::kTrafficLayer);
    EXPECT_FALSE(box->Request(*car, N, 4, false)) << "a vehicle stands just past N's exit";
    EXPECT_TRUE(box->Request(*car, E, 4, false)) << "E's exit is clear";
    box->Release(*car);
    // No frame runs after this, so the vehicle is still in the same place and its speed alone
    // changes the answer.
    standing->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 8});
    EXPECT_TRUE(box->Request(*car, N, 4, false)) << "it drives on: there will be room";
}

TEST_F(JunctionBoxTest, TrafficGivesWayToTheBusInsideOrComingInButFollowsItTheSameWay) {
    // At x = -20 the bus is 12 m short of the 8 m radius. Standing, it does not count; at 8 m/s it
    // would be there in 1.5 s.
    GameObject* bus = Body({-20, 1, -1.6f}, traffic::kPlayerLayer, "Player");
    bus->LookAt(bus->position() + Vec3{1, 0, 0});
    Frames(1);
    GameObject* car = Car("Car");
    car->LookAt(car->position() + Vec3{0, 0, 1});
    EXPECT_TRUE(box->Request(*car, N, 4, false)) << "the bus stands outside";
    box->Release(*car);
    bus->GetComponent<engine::Rigidbody>()->SetVelocity({8, 0, 0});
    EXPECT_FALSE(box->Request(*car, N, 4, false)) << "the bus is about to come in";
    // Stopped first, so that the next refusal comes from the bus's place inside and not from its
    // approach.
    bus->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    bus->SetPosition({0, 1, -1.6f});
    EXPECT_FALSE(box->Request(*car, N, 4, false)) << "the bus is inside";
    // The car now both faces the way the bus does and asks for the curve along it.
    car->LookAt(car->position() + Vec3{1, 0, 0});
    EXPECT_TRUE(box->Request(*car, E, 4, false)) << "going the bus's way, the car follows it";
    box->Release(*car);
    // A bus that asks for its own curve gives way by it, and traffic by the bus's curve.
    ASSERT_TRUE(box->Request(*bus, E, 12, true));
    car->LookAt(car->position() + Vec3{0, 0, 1});
    EXPECT_FALSE(box->Request(*car, N, 4, false)) << "N crosses the bus's E";
    box->Release(*bus);
    // Releasing the curve is not enough while the bus stands in the box, so it is also moved well
    // away.
    bus->SetPosition({-40, 1, -1.6f});
    EXPECT_TRUE(box->Request(*car, N, 4, false));
}

}  // namespace
