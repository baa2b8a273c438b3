// Wheel physics components on a bare rigid body (as the traffic cars drive them): torque, brakes,
// steering, read-outs, and the suspension rays' layers.

#include <gtest/gtest.h>

#include "bus_kit.h"
#include "testkit/testkit.h"

using namespace vehicle_test;

namespace {

constexpr float kMass = 1200;
constexpr float kRadius = 0.35f;

// Car appends its wheels to the shared list in the order front left, front right, rear left, rear
// right. Tests therefore steer 0 and 1 and drive 2 and 3, and must empty the list before building
// another car if they want to index its wheels.
class Wheels : public testkit::WorldTest {
  protected:
    // A 1.2 t car body at `pos` with four wheels on children, mounts 0.6 m up, wheelbase 2.6 m.
    engine::Rigidbody* Car(Vec3 pos, int layer = 0) {
        auto* root = world().CreateObject("Car");
        root->layer = layer;
        root->SetPosition(pos);
        auto* hull = world().CreateObject("Hull", root);
        // The hull needs the layer too, because in the ignored-layer case the body itself must
        // fall through the deck, not just the suspension rays.
        hull->layer = layer;
        auto* box = hull->AddComponent<engine::BoxCollider>();
        box->SetSize({1.7f, 1.0f, 4.0f});
        // The box spans 0.5 to 1.5 m in height, so the wheel mounts at 0.6 m lie inside it and a
        // ray cast down from a mount starts within the car's own hull.
        box->SetCenter({0, 1.0f, 0});
        auto* rb = root->AddComponent<engine::Rigidbody>();
        rb->SetMass(kMass);
        rb->SetCenterOfMass({0, 0.4f, 0});
        const Vec3 mounts[] = {
            {-0.75f, 0.6f, 1.3f}, {0.75f, 0.6f, 1.3f}, {-0.75f, 0.6f, -1.3f}, {0.75f, 0.6f, -1.3f}};
        for (const Vec3& m : mounts) {
            auto* o = world().CreateObject("Wheel", root);
            o->layer = layer;
            o->localPosition = m;
            auto* w = o->AddComponent<vehicle::WheelCollider>();
            w->radius = kRadius;
            w->suspensionDistance = 0.3f;
            wheels.push_back(w);
        }
        return rb;
    }
    std::vector<vehicle::WheelCollider*> wheels;
};

TEST_F(Wheels, MotorTorqueDrivesBrakesStopAndRpmFollowsTheRoad) {
    Ground(world());
    auto* rb = Car({0, 0, 0});
    Steps(world(), 50);
    for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
    // 300 N·m on each rear wheel: 2 × 300 / 0.35 = 1714 N, about 1.43 m/s² on 1.2 t.
    wheels[2]->motorTorque = wheels[3]->motorTorque = 300;
    Steps(world(), 100);
    float v = rb->velocity().z;
    // The 100 steps of 0.02 s last 2 s, so dividing the speed by 2 gives the mean acceleration to
    // compare with force over mass.
    EXPECT_NEAR(v / 2.0f, 2 * 300 / kRadius / kMass, 0.15f);
    // Speed over circumference gives turns per second. At about 2.86 m/s and 2.2 m around, that is
    // 1.3 turns per second or 78 rpm.
    float rollingRpm = v / (2 * 3.14159265f * kRadius) * 60;
    EXPECT_NEAR(wheels[0]->rpm(), rollingRpm, rollingRpm * 0.05f) << "a free front wheel rolls with the road";
    wheels[2]->motorTorque = wheels[3]->motorTorque = 0;
    for (auto* w : wheels) w->brakeTorque = 2000;
    Steps(world(), 150);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_NEAR(wheels[0]->rpm(), 0, 1);
}

TEST_F(Wheels, SteerAngleTurnsRightAndShowsInTheWheelPose) {
    Ground(world());
    auto* rb = Car({0, 0, 0});
    Steps(world(), 50);
    wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
    wheels[2]->motorTorque = wheels[3]->motorTorque = 200;
    Steps(world(), 150);
    EXPECT_GT(rb->go().position().x, 1.0f) << "positive steering turns right";
    EXPECT_GT(Heading(rb->go()), 10.0f);
    Vec3 pos;
    engine::Quat rot;
    wheels[0]->GetWorldPose(pos, rot);
    // In the body's frame the car's own travel and turning drop out, leaving only the mount
    // position and the spring travel.
    Vec3 local = rb->go().InverseTransformPoint(pos);
    EXPECT_NEAR(local.x, -0.75f, 0.01f);
    EXPECT_NEAR(local.z, 1.3f, 0.01f);
    EXPECT_LT(local.y, 0.6f) << "the wheel hangs below its mount";
    EXPECT_NEAR(local.y, kRadius, 0.1f) << "and stands on the road";
    // Rolling spins the wheel's forward vector between z and y, so the angle check takes the
    // length of both together. What remains against x is the steering angle, whatever the wheel's
    // roll.
    Vec3 wheelForward = glm::inverse(rb->go().rotation()) * (rot * engine::kForward);
    EXPECT_NEAR(std::atan2(wheelForward.x, std::hypot(wheelForward.z, wheelForward.y)) * 57.2958f, 20, 1)
        << "steered 20° to the right";
    vehicle::WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, world().FindObjectOfType<engine::MeshCollider>());
    EXPECT_GT(hit.force, 0);
}

TEST_F(Wheels, SuspensionRaysSkipTriggersIgnoredLayersAndTheOwnBody) {
    constexpr int kCarLayer = 9, kDeckLayer = 10;
    struct Case {
        const char* name;
        bool trigger;
        bool ignoreLayer;
        float restHeight;  // of the body's origin
    };
    // The deck's top is at 1.0 m. The expected origin is the surface plus radius and spring
    // length, less the mount height and 0.1 m of sag: 0.95 m on the deck and -0.05 m on the
    // ground. The 0.12 m tolerance cannot confuse the two.
    const Case cases[] = {
        {"a solid deck carries it", false, false, 1.0f},
        {"a trigger deck is not seen", true, false, 0.0f},
        {"a deck on an ignored layer is not seen", false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::ResetAll();
        // Each row gets a new world so that no car, deck or layer setting carries over. The wheel
        // list is emptied with it because its pointers belong to the old world.
        world_ = std::make_unique<engine::World>(5);
        wheels.clear();
        Ground(world());
        auto* deck = world().CreateObject("Deck");
        deck->layer = kDeckLayer;
        deck->SetPosition({0, 0.5f, 0});
        auto* box = deck->AddComponent<engine::BoxCollider>();
        box->SetSize({6, 1, 8});
        box->SetTrigger(c.trigger);
        engine::Physics::IgnoreLayerCollision(world(), kCarLayer, kDeckLayer, c.ignoreLayer);
        auto* rb = Car({0, 1.3f, 0}, kCarLayer);
        Steps(world(), 250);
        // The springs sag about 0.16 m under this load: the origin sits near the surface.
        EXPECT_NEAR(rb->go().position().y, c.restHeight + kRadius + 0.3f - 0.6f - 0.1f, 0.12f);
        EXPECT_LT(glm::length(rb->velocity()), 0.05f);
        for (auto* w : wheels) EXPECT_TRUE(w->isGrounded()) << "never standing on its own hull";
    }
}

}  // namespace

namespace {

TEST_F(Wheels, SubSteppingBelowTheThresholdKeepsTheReadOutsTrue) {
    // Two cars side by side, one solving its wheels four times per step below 5 m/s.
    Ground(world());
    auto* plain = Car({-5, 0, 0});
    // The first car's wheels are copied out before the list is cleared, so both sets can be driven
    // with the same torque.
    std::vector<vehicle::WheelCollider*> plainWheels = wheels;
    wheels.clear();
    auto* fine = Car({5, 0, 0});
    wheels[0]->ConfigureVehicleSubsteps(5, 4, 1);
    Steps(world(), 50);
    for (auto* w : plainWheels) w->motorTorque = 150;
    for (auto* w : wheels) w->motorTorque = 150;
    Steps(world(), 60);
    float v = glm::length(fine->velocity());
    // Above 5 m/s the second car would drop to one solve per step and the comparison would prove
    // nothing. Four wheels at 150 N·m give about 1.43 m/s², or 1.7 m/s after 60 steps.
    ASSERT_LT(v, 5.0f) << "still below the threshold";
    float rollingRpm = v / (2 * 3.14159265f * kRadius) * 60;
    EXPECT_NEAR(wheels[0]->rpm(), rollingRpm, rollingRpm * 0.05f);
    EXPECT_NEAR(v, glm::length(plain->velocity()), 0.1f) << "the same drive, solved finer";
    // The cars differ in x and in their substeps, so an identical z would mean the setting had no
    // effect.
    EXPECT_NE(fine->go().position().z, plain->go().position().z) << "the finer solve did run";
}

}  // namespace
