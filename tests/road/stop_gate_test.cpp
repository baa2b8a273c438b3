// A lane barrier and AI traffic: a vehicle waiting at the closed barrier opens it after a random
// delay; the barrier closes as the vehicle clears it; Reset closes it at once.
#include "road/stop_gate.h"

#include <algorithm>

#include "testkit/testkit.h"

namespace {

class StopGateTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Traffic runs along +z through the barrier line at z = 0. The rays look from 3 m up, above
        // the vehicles: back down the lane while closed, down and ahead while open.
        engine::GameObject* o = world().CreateObject("Barrier");
        o->SetActive(false);
        o->localRotation = engine::Euler(0, 180, 0);  // its right axis turns ray A ahead (+z)
        gate = o->AddComponent<StopGate>();
        gate->gate = world().CreateObject("Body");
        gate->gate->localPosition = {0, 0, 0};
        gate->pivot = world().CreateObject("Pivot");
        gate->pivot->localPosition = {0, 3, 0};
        // Nose up 30 degrees: its back looks down the lane at the waiting vehicle's roof.
        gate->pivot->localRotation = glm::angleAxis(glm::radians(-30.0f), engine::kRight);
        traffic = world().NameToLayer("Traffic");
        gate->vehicleLayers = 1u << traffic;
        o->SetActive(true);
        // A vehicle 2.5 m tall and 4 m long.
        car = world().CreateObject("Car");
        car->layer = traffic;
        car->AddComponent<engine::BoxCollider>()->SetSize({2, 2.5f, 4});
        car->GetComponent<engine::BoxCollider>()->SetCenter({0, 1.25f, 0});
        Park(-30);
        Frames(2);
    }
    void Park(float z) { car->SetPosition({0, 0, z}); }
    float Raised() const { return gate->gate->position().y; }
    StopGate* gate = nullptr;
    engine::GameObject* car = nullptr;
    int traffic = 0;
};

TEST_F(StopGateTest, AWaitingVehicleOpensTheBarrierAfterThreeToFiveSeconds) {
    float shortest = 1e9f, longest = 0;
    for (int i = 0; i < 12; ++i) {
        gate->Reset();
        Park(-3);  // its front 1 m before the barrier
        const float from = world().time();
        while (!gate->isOpen && world().time() - from < 10) world().Step(1.0f / 50);
        ASSERT_TRUE(gate->isOpen);
        const float waited = world().time() - from;
        shortest = std::min(shortest, waited);
        longest = std::max(longest, waited);
        EXPECT_NEAR(Raised(), StopGate::kOpenRise, 1e-4f);
        Park(-30);
        Frames(2);
    }
    EXPECT_GE(shortest, 3.0f - 0.05f);
    EXPECT_LE(longest, 5.0f + 0.05f);
    EXPECT_GT(longest - shortest, 0.5f) << "a random delay";
}

TEST_F(StopGateTest, TheBarrierClosesAsTheVehicleClearsItAndResetClosesAtOnce) {
    gate->OpenGate();
    Park(-3);  // still waiting: the barrier stays open
    Frames(3);
    EXPECT_TRUE(gate->isOpen);
    Park(0);  // under the barrier: both passing rays see it
    Frames(3);
    EXPECT_TRUE(gate->isOpen);
    Park(4);    // past the line, still ahead of it: closes in that step
    Frames(1);  // a moved static body is seen from the next physics step on
    world().Step(1.0f / 50);
    EXPECT_FALSE(gate->isOpen);
    EXPECT_NEAR(Raised(), 0, 1e-4f);

    Park(-30);
    Frames(1);
    gate->OpenGate();
    Frames(3);
    EXPECT_TRUE(gate->isOpen) << "open until a vehicle passes";
    gate->Reset();
    EXPECT_FALSE(gate->isOpen);
    EXPECT_FALSE(gate->isProcess);
    EXPECT_NEAR(Raised(), 0, 1e-4f);
}

}  // namespace
