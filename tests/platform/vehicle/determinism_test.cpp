// Same inputs, same drive: two identical runs end bit for bit in the same place.

#include <gtest/gtest.h>

#include <cstring>

#include "bus_kit.h"
#include "testkit/testkit.h"

using namespace vehicle_test;

namespace {

struct Trace {
    std::vector<Vec3> positions;
    std::vector<engine::Quat> rotations;
};

// A bus driven by a fixed script of inputs and an AI bus on a route, side by side, with a wall.
Trace DriveScript() {
    testkit::ResetAll();
    engine::World w(777);
    Ground(w);
    auto* wall = w.CreateObject("Wall");
    wall->SetPosition({8, 2, 60});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
    auto* bus = SpawnBus(w);
    auto* other = SpawnBus(w, {8, 0, 0});
    auto* routeObj = w.CreateObject("Route");
    auto* route = routeObj->AddComponent<vehicle::AIRoute>();
    for (int i = 1; i <= 6; ++i)
        w.CreateObject("WP", routeObj)->SetPosition({8.0f + (i % 2) * 6.0f, 0, i * 30.0f});
    other->go().AddComponent<vehicle::AIDriver>()->route = route;
    Trace trace;
    for (int step = 0; step < 30 * 50; ++step) {
        float t = step * 0.02f;
        bus->gasInput = t < 10 ? 1.0f : 0.3f;
        bus->steerInput = std::sin(t * 0.7f);
        bus->brakeInput = t > 20 && t < 22 ? 1.0f : 0.0f;
        w.Step(0.02f);
        if (step % 50 == 0) {
            trace.positions.push_back(bus->go().position());
            trace.positions.push_back(other->go().position());
            trace.rotations.push_back(bus->go().rotation());
        }
    }
    return trace;
}

TEST(Determinism, TwoIdenticalRunsGiveBitIdenticalPositions) {
    Trace a = DriveScript();
    Trace b = DriveScript();
    ASSERT_EQ(a.positions.size(), b.positions.size());
    EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(a.rotations.data(), b.rotations.data(), a.rotations.size() * sizeof(engine::Quat)),
              0);
    EXPECT_GT(glm::length(a.positions.back() - a.positions.front()), 50) << "they did drive";
    engine::ResetStatics();
}

}  // namespace
