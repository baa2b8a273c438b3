/*
 * Drives a vehicle built from each row of the traffic table, one row at a time, along a straight
 * box of ground towards a single waypoint with a standing vehicle in its way. The fixture lays the
 * ground and takes placed vehicles out of recycling and stall detection, so nothing removes them
 * during the run. The test steps the world, keeps the highest speed and the lowest upright value,
 * and destroys both vehicles before the next row starts.
 */
#include "content/traffic/traffic_templates.h"

#include <gtest/gtest.h>

#include "road/ai_parumba.h"
#include "testkit/testkit.h"
#include "traffic/ai_manager.h"
#include "traffic/stall_detector.h"
#include "traffic/traffic_layers.h"
#include "traffic/waypoint.h"

namespace {

using engine::GameObject;
using engine::Vec3;
namespace tr = content::traffic;

class TrafficTemplatesTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        traffic::SetupTrafficLayers(world());
        GameObject* ground = world().CreateObject("Ground");
        ground->layer = world().NameToLayer("Road");
        ground->SetPosition({0, -0.5f, 200});
        // Centred at y = -0.5 and 1 high, the box has its top at y = 0, where the vehicles are
        // placed. Along z it reaches from 200 - 300 = -100 to 500, just as far as the waypoint.
        ground->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 600});
    }
    AIWheelDrive* Place(const tr::TrafficVehicleData& d, const Vec3& at) {
        GameObject* o = tr::BuildTrafficVehicle(world(), d);
        o->SetPosition(at);
        // No player's bus here: keep the vehicle out of its recycling.
        auto* ai = o->GetComponent<AIWheelDrive>();
        ai->CancelRecycle();
        o->GetComponent<StallDetector>()->stallTime = 1e6f;
        return ai;
    }
    Waypoint* Far() {
        GameObject* o = world().CreateObject("Far");
        o->SetPosition({0, 0, 500});
        return o->AddComponent<Waypoint>();
    }
};

TEST_F(TrafficTemplatesTest, EveryTemplateDrivesOffAndStopsBehindAStandingVehicle) {
    Waypoint* far = Far();
    for (const tr::TrafficVehicleData& d : tr::TrafficVehicleRows()) {
        AIWheelDrive* ahead = Place(tr::TrafficVehicleRows()[2], {0, 0, 80});
        ahead->SetEnabled(false);  // stands with its brakes off
        AIWheelDrive* car = Place(d, {0, 0, 0});
        car->waypoint = far;
        float top = 0, lowestUp = 1;
        for (int i = 0; i < 60 * 25; ++i) {
            world().Step(1.0f / 60);
            top = std::max(top, car->currentSpeed);
            lowestUp = std::min(lowestUp, car->go().up().y);
        }
        const float gap = ahead->go().position().z - car->go().position().z;
        EXPECT_GT(top, d.maxSpeed * 0.8f) << d.name;
        EXPECT_LT(top, d.maxSpeed + 3) << d.name;
        // The gap runs between the two positions, not between bumpers, so half of each length is
        // allowed for: a hull 12 long needs more than 0.5 * (12 + 4.4) = 8.2.
        EXPECT_GT(gap, 0.5f * (d.hull.z + 4.4f)) << d.name << " ran into the vehicle ahead";
        EXPECT_LT(std::fabs(car->go().position().x), 0.5f) << d.name;
        EXPECT_GT(lowestUp, 0.98f) << d.name << " stays upright all the way";
        EXPECT_NE(car->go().GetComponent<AIParumba>(), nullptr) << d.name << " answers the musical horn";
        world().DestroyImmediate(&ahead->go());
        world().DestroyImmediate(&car->go());
    }
}

}  // namespace
