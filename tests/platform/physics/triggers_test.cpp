// Trigger enter/exit and collision enter, as the step reports them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "scene_kit.h"
#include "testkit/testkit.h"

using engine::Vec3;
using physics_test::ContactLog;
using physics_test::FloatingBall;
using physics_test::StaticBox;
using physics_test::Steps;
using Journal = std::vector<std::string>;

namespace {

class Triggers : public testkit::WorldTest {};

TEST_F(Triggers, BodyDrivingThroughAStaticTriggerEntersOnceAndExitsOnce) {
    Journal j;
    auto* gate = StaticBox(world(), "Gate", {0, 0, 10}, {4, 4, 2}, 0, true);
    gate->AddComponent<ContactLog>(&j);
    auto* ball = FloatingBall(world(), "Ball", {0, 0, 0});
    ball->go().AddComponent<ContactLog>(&j);
    ball->SetVelocity({0, 0, 10});  // 0.2 m per step: inside for about 15 steps
    int enteredAt = -1, exitedAt = -1;
    for (int step = 0; step < 150; ++step) {
        std::size_t before = j.size();
        Steps(world(), 1);
        if (before == 0 && !j.empty()) enteredAt = step;
        if (before == 2 && j.size() > 2) exitedAt = step;
        if (step == 0) ball->SetVelocity({0, 0, 10});
    }
    // Both sides hear each event, the trigger's components and the body's.
    EXPECT_EQ(j, (Journal{"Gate enter:Ball", "Ball enter:Gate", "Gate exit:Ball", "Ball exit:Gate"}));
    // Enter when the ball's front reaches z 9, exit when its back leaves z 11 (0.2 m per step).
    EXPECT_NEAR(enteredAt, (9.0 - 0.5) / 0.2, 2);
    EXPECT_NEAR(exitedAt, (11.0 + 0.5) / 0.2, 2);
    EXPECT_GT(ball->go().position().z, 20) << "a trigger never pushes";
}

TEST_F(Triggers, TriggerCarriedByAMovingBodyMeetsAStaticTrigger) {
    // A bus-like body with a sensor trigger on a child, and a stop's volume beside the road.
    auto* stop = StaticBox(world(), "Stop", {0, 0, 10}, {4, 4, 4}, 0, true);
    auto* stopLog = stop->AddComponent<ContactLog>();
    auto* bus = world().CreateObject("Bus");
    auto* hull = world().CreateObject("Hull", bus);
    hull->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    hull->SetPosition({0, 5, 0});  // the solid part passes over the stop
    auto* sensor = world().CreateObject("Sensor", bus);
    auto* sc = sensor->AddComponent<engine::BoxCollider>();
    sc->SetSize({1, 1, 1});
    sc->SetTrigger(true);
    auto* busLog = bus->AddComponent<ContactLog>();
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    auto* rb = bus->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->neverSleep = true;
    Steps(world(), 1);
    rb->SetVelocity({0, 0, 10});
    Steps(world(), 150);
    EXPECT_EQ(stopLog->heard, (Journal{"enter:Sensor", "exit:Sensor"}));
    EXPECT_EQ(sensorLog->heard, (Journal{"enter:Stop", "exit:Stop"}));
    EXPECT_EQ(busLog->heard, (Journal{"enter:Stop", "exit:Stop"}))
        << "the body's object hears its riders' events";
}

// A sensing sphere riding a body that drives past a ball: enter and exit come at the steps where
// the sphere's surface reaches the ball and leaves it, however large the sphere (the broadphase holds
// a moving trigger in loose bounds, re-inserting it only when it leaves them), both going forward and
// coming back the other way.
TEST_F(Triggers, ARidingSphereEntersAndExitsWhereItsSurfaceMeetsTheBall) {
    for (const float radius : {1.0f, 50.0f, 170.0f}) {
        SCOPED_TRACE(radius);
        auto* ball = FloatingBall(world(), "Ball", {0, 0, 0});
        auto* ballLog = ball->go().AddComponent<ContactLog>();
        auto* car = world().CreateObject("Car");
        car->SetPosition({0, 0, -radius - 10});
        auto* hull = world().CreateObject("Hull", car);
        hull->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
        hull->localPosition = {0, radius + 5, 0};  // the solid part passes over the ball
        auto* sense = world().CreateObject("Sense", car);
        auto* sphere = sense->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(true);
        auto* rb = car->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->neverSleep = true;
        Steps(world(), 1);
        const float speed = 10;  // 0.2 m per step
        for (const float way : {1.0f, -1.0f}) {
            ballLog->heard.clear();
            rb->SetVelocity({0, 0, way * speed});
            float enteredAt = 0, exitedAt = 0;
            for (int step = 0; step < 4000 && exitedAt == 0; ++step) {
                const std::size_t before = ballLog->heard.size();
                const float z = car->position().z;
                Steps(world(), 1);
                if (ballLog->heard.size() > before)
                    (ballLog->heard.back() == "enter:Sense" ? enteredAt : exitedAt) = z;
            }
            ASSERT_EQ(ballLog->heard, (Journal{"enter:Sense", "exit:Sense"})) << "way " << way;
            // The sphere's surface meets the ball (radius 0.5) at |z| = radius + 0.5, one step of slack.
            EXPECT_NEAR(std::fabs(enteredAt), radius + 0.5f, 0.45f) << "way " << way;
            EXPECT_NEAR(std::fabs(exitedAt), radius + 0.5f, 0.45f) << "way " << way;
            EXPECT_LT(enteredAt * way, 0) << "entered before passing the ball";
            EXPECT_GT(exitedAt * way, 0) << "left after passing it";
        }
        world().Destroy(car);
        world().Destroy(&ball->go());
        Steps(world(), 1);
    }
}

TEST_F(Triggers, TwoStaticTriggersOrATriggerAndAStaticColliderNeverPair) {
    auto* a = StaticBox(world(), "A", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* b = StaticBox(world(), "B", {0.5f, 0, 0}, {2, 2, 2}, 0, true);
    auto* c = StaticBox(world(), "C", {0, 0.5f, 0}, {2, 2, 2}, 0, false);
    auto* la = a->AddComponent<ContactLog>();
    auto* lb = b->AddComponent<ContactLog>();
    auto* lc = c->AddComponent<ContactLog>();
    Steps(world(), 5);
    EXPECT_TRUE(la->heard.empty());
    EXPECT_TRUE(lb->heard.empty());
    EXPECT_TRUE(lc->heard.empty());
}

TEST_F(Triggers, ActivationWhileOverlappingEntersAtTheNextStepAndDeactivationReportsNoExit) {
    auto* zone = StaticBox(world(), "Zone", {0, 0, 0}, {6, 6, 6}, 0, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = FloatingBall(world(), "Ball", {0, 0, 0});
    auto* ballLog = ball->go().AddComponent<ContactLog>();
    Steps(world(), 2);
    EXPECT_EQ(zoneLog->heard, (Journal{"enter:Ball"}));

    struct Case {
        const char* name;
        std::function<void(bool)> setActive;
    };
    const Case cases[] = {
        {"the body's object", [&](bool on) { ball->go().SetActive(on); }},
        {"the trigger's object", [&](bool on) { zone->SetActive(on); }},
        {"the body's collider",
         [&](bool on) { ball->go().GetComponent<engine::Collider>()->SetEnabled(on); }},
        {"the trigger collider", [&](bool on) { zone->GetComponent<engine::Collider>()->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zoneLog->heard.clear();
        ballLog->heard.clear();
        c.setActive(false);
        Steps(world(), 3);
        EXPECT_TRUE(zoneLog->heard.empty()) << "deactivating reports no exit";
        EXPECT_TRUE(ballLog->heard.empty());
        c.setActive(true);
        EXPECT_TRUE(zoneLog->heard.empty()) << "nothing before the next step";
        Steps(world(), 1);
        EXPECT_EQ(zoneLog->heard, (Journal{"enter:Ball"}));
        EXPECT_EQ(ballLog->heard, (Journal{"enter:Zone"}));
    }
}

TEST_F(Triggers, DestroyingAnOverlappingBodyReportsNoExit) {
    auto* zone = StaticBox(world(), "Zone", {0, 0, 0}, {6, 6, 6}, 0, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = FloatingBall(world(), "Ball", {0, 0, 0});
    Steps(world(), 2);
    ASSERT_EQ(zoneLog->heard, (Journal{"enter:Ball"}));
    world().Destroy(&ball->go());
    Steps(world(), 3);
    EXPECT_EQ(zoneLog->heard, (Journal{"enter:Ball"}));
}

TEST_F(Triggers, LayerMatrixDecidesWhetherATriggerPairCounts) {
    constexpr int kPassenger = 12;
    world().SetLayerName(kPassenger, "Passenger");
    auto* zone = StaticBox(world(), "Zone", {0, 0, 0}, {6, 6, 6}, 0, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = FloatingBall(world(), "Ball", {0, 0, -10});
    ball->go().layer = kPassenger;
    engine::Physics::IgnoreLayerCollision(world(), 0, kPassenger);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(world(), kPassenger, 0));
    Steps(world(), 1);
    ball->SetVelocity({0, 0, 10});
    Steps(world(), 200);
    EXPECT_TRUE(zoneLog->heard.empty());
}

TEST_F(Triggers, CollisionEnterOnceWhenABoxLandsAndStaysOnTheGround) {
    auto* ground = physics_test::Ground(world());
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* box = world().CreateObject("Crate");
    box->SetPosition({0, 3, 0});
    box->AddComponent<engine::BoxCollider>();
    auto* crateLog = box->AddComponent<ContactLog>();
    box->AddComponent<engine::Rigidbody>()->SetMass(20);
    Steps(world(), 150);
    EXPECT_EQ(crateLog->heard, (Journal{"hit:Ground"}));
    EXPECT_EQ(groundLog->heard, (Journal{"hit:Crate"}));
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f) << "resting on the ground";
}

// A callback that switches the other side off during dispatch: the pending events of that side go.
class SwitchOffOnEnter : public engine::Component {
    BISKOTA_COMPONENT(SwitchOffOnEnter, engine::Component)
  public:
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        other.go().SetActive(false);
    }
    int enters = 0;
};

TEST_F(Triggers, CallbacksRunAfterTheStepAndMayDeactivateTheOtherSide) {
    auto* zone = StaticBox(world(), "Zone", {0, 0, 0}, {6, 6, 6}, 0, true);
    auto* switcher = zone->AddComponent<SwitchOffOnEnter>();
    auto* a = FloatingBall(world(), "A", {0, 0, 0});
    auto* aLog = a->go().AddComponent<ContactLog>();
    Steps(world(), 1);
    EXPECT_EQ(switcher->enters, 1);
    EXPECT_FALSE(a->go().activeSelf());
    EXPECT_TRUE(aLog->heard.empty()) << "its own enter was dropped once it was switched off";
    Steps(world(), 3);
    EXPECT_EQ(switcher->enters, 1);
}

}  // namespace
