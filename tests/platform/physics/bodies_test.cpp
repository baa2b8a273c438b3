// Dynamic and kinematic bodies: gravity, forces, kinematic moves that push and trigger, constraints.

#include <gtest/gtest.h>

#include "scene_kit.h"
#include "testkit/testkit.h"

using engine::ForceMode;
using engine::Vec3;
using physics_test::ContactLog;
using physics_test::StaticBox;
using physics_test::Steps;

namespace {

class Bodies : public testkit::WorldTest {};

TEST_F(Bodies, DynamicBodyFallsAndForcesMoveItByTheirMode) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step of 0.02 s on a 4 kg body pushed with 10 along x
    };
    const Case cases[] = {
        {ForceMode::Force, 10 / 4.0f * 0.02f},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10 / 4.0f},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* rb = physics_test::FloatingBall(world(), "Ball", {0, 0, 0});
        rb->SetMass(4);
        Steps(world(), 1);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(world(), 1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        world().DestroyImmediate(&rb->go());
    }
    auto* falling = physics_test::FloatingBall(world(), "Falling", {0, 10, 0});
    falling->SetUseGravity(true);
    Steps(world(), 50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(falling->go().position().y, 10 - 0.5f * 9.81f, 0.15f);
}

TEST_F(Bodies, KinematicBodyFollowsMovePositionPushesDynamicOnesAndMeetsTriggers) {
    physics_test::Ground(world());
    auto* gate = StaticBox(world(), "Gate", {0, 1, 10}, {6, 2, 1}, 0, true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    auto* crate = world().CreateObject("Crate");
    crate->SetPosition({0, 0.5f, 5});
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<engine::Rigidbody>()->SetMass(50);
    auto* pusher = world().CreateObject("Pusher");
    pusher->SetPosition({0, 1, 0});
    pusher->AddComponent<engine::BoxCollider>()->SetSize({4, 2, 1});
    auto* rb = pusher->AddComponent<engine::Rigidbody>();
    rb->SetKinematic(true);
    for (int i = 1; i <= 400; ++i) {
        rb->MovePosition({0, 1, i * 0.05f});  // 2.5 m/s
        Steps(world(), 1);
    }
    EXPECT_NEAR(pusher->position().z, 20, 1e-4f) << "exactly where it was told";
    EXPECT_GT(crate->position().z, 20.5f) << "the crate was pushed ahead";
    EXPECT_EQ(gateLog->Count("enter:Pusher"), 1);
    EXPECT_EQ(gateLog->Count("exit:Pusher"), 1);
    EXPECT_EQ(gateLog->Count("enter:Crate"), 1);
}

TEST_F(Bodies, FrozenAxesStayPut) {
    auto* rb = physics_test::FloatingBall(world(), "Ball", {0, 0, 0});
    rb->SetConstraints(engine::kFreezePositionY | engine::kFreezeRotation);
    rb->SetUseGravity(true);
    Steps(world(), 1);
    rb->AddForce({5, 0, 5}, ForceMode::VelocityChange);
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(world(), 25);
    EXPECT_EQ(rb->go().position().y, 0);
    EXPECT_NEAR(rb->go().position().x, 2.5f, 0.01f);
    EXPECT_EQ(glm::length(rb->angularVelocity()), 0);
}

// A body whose colliders sit on child objects, destroyed (at the end of the frame or at once, or its
// body alone) and then stepped: the world keeps no pointer to the freed body and the rest still
// simulates. Under the sanitizer build a stale pointer shows as a heap-use-after-free.
TEST_F(Bodies, DestroyingABodyWithCollidersOnChildrenAndSteppingIsSafe) {
    enum class How { EndOfFrame, Immediate, BodyOnly };
    for (How how : {How::EndOfFrame, How::Immediate, How::BodyOnly}) {
        SCOPED_TRACE(static_cast<int>(how));
        physics_test::Ground(world());
        auto* car = world().CreateObject("Car");
        car->SetPosition({0, 2, 0});
        for (float x : {-1.0f, 1.0f}) {
            auto* part = world().CreateObject("Part");
            part->SetParent(car, false);
            part->localPosition = {x, 0, 0};
            part->AddComponent<engine::BoxCollider>();
        }
        auto* rb = car->AddComponent<engine::Rigidbody>();
        rb->SetMass(100);
        Steps(world(), 2);
        // Something still to build in the same sync as the destroyed body.
        auto* other = physics_test::FloatingBall(world(), "Other", {5, 2, 0});
        switch (how) {
            case How::EndOfFrame:
                world().Destroy(car);
                break;
            case How::Immediate:
                world().DestroyImmediate(car);
                break;
            case How::BodyOnly:
                world().Destroy(rb);
                break;
        }
        Steps(world(), 3);
        other->AddForce({0, 0, 1}, ForceMode::VelocityChange);
        Steps(world(), 5);
        EXPECT_GT(other->go().position().z, 0.05f) << "the world still simulates";
        if (how == How::BodyOnly) {
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(world(), {1, 10, 0}, {0, -1, 0}, hit, 20));
            EXPECT_EQ(hit.gameObject->name, "Part") << "the parts stay as static colliders";
            EXPECT_EQ(hit.rigidbody, nullptr);
        }
        world().DestroyImmediate(&other->go());
        if (how == How::BodyOnly) world().DestroyImmediate(car);
        world().DestroyImmediate(world().Find("Ground"));
        Steps(world(), 1);
    }
}

}  // namespace

// A body destroyed with its colliders leaves nothing behind for the next step to rebuild (the
// sanitizer build reads freed memory when it does).
TEST_F(Bodies, ABodyDestroyedWithItsCollidersIsForgottenBeforeTheNextStep) {
    for (int round = 0; round < 3; ++round) {
        auto* car = world().CreateObject("Car");
        car->AddComponent<engine::Rigidbody>()->SetMass(100);
        for (int i = 0; i < 3; ++i) {
            auto* part = world().CreateObject("Part", car);
            part->localPosition = {0, 0, static_cast<float>(i)};
            part->AddComponent<engine::BoxCollider>();
        }
        Steps(world(), 2);
        world().DestroyImmediate(car);
        // Fresh objects take the freed memory; the next steps must not touch the old body.
        for (int i = 0; i < 20; ++i) StaticBox(world(), "Filler", {0, -5.0f - i, 0}, {1, 1, 1});
        Steps(world(), 2);
    }
    auto* ball = physics_test::FloatingBall(world(), "Ball", {0, 10, 0});
    ball->SetUseGravity(true);
    Steps(world(), 10);
    EXPECT_LT(ball->velocity().y, -1.0f) << "the world still steps";
}
