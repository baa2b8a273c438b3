// The route autopilot drives the city bus through the car controller's inputs only: from each shipped
// city's spawn point to every terminal, on flat ground, keeping its lane, slowing for corners, with
// every tyre on the road, and stopping at the mark.
#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/city_drive.h"
#include "testkit/testkit.h"

namespace content::autopilot {
namespace {

class AutopilotDrive : public testkit::WorldTest {
  protected:
    map::CityMap Load(const std::string& name) {
        const map::MapLoad load = map::LoadShippedMap(name);
        EXPECT_TRUE(load.ok()) << load.ErrorText();
        return load.map;
    }
    map::CityMap LoadText(const char* text, const std::string& name) {
        const map::MapLoad load = map::LoadMapText(text, name + ".map", name);
        EXPECT_TRUE(load.ok()) << load.ErrorText();
        return load.map;
    }
    // A fresh world with the bus at the spawn point, settled on its springs.
    CityDrive Begin(const map::CityMap& city) {
        testkit::ResetAll();
        world_ = std::make_unique<engine::World>(12345);
        CityDrive d = PrepareCityDrive(world(), city);
        Frames(30);
        return d;
    }
    struct Sampled {
        float lateralAccel = 0;  // m/s², the highest the bus felt
        float minTurnSpeed = 1e9f;
    };
    // Runs until the drive ends (or 20 minutes of game time).
    Sampled DriveToEnd(const CityDrive& d) {
        Sampled s;
        while (!d.pilot->finished() && world().time() < 1200) {
            world().Step(1.0f / 60);
            const float yawRate = d.car->body()->angularVelocity().y;
            s.lateralAccel = std::max(s.lateralAccel, std::fabs(yawRate) * d.car->speed / 3.6f);
            if (d.pilot->inTurn) s.minTurnSpeed = std::min(s.minTurnSpeed, d.car->speed);
        }
        return s;
    }
};

TEST_F(AutopilotDrive, FromEachCitysSpawnPointToEveryTerminal) {
    for (const char* city : {"Jakarta", "Bandung", "Semarang", "Jogjakarta"}) {
        const map::CityMap m = Load(city);
        int terminals = 0;
        for (const AutopilotGoal& goal : CityGoals(m)) {
            if (!goal.terminal) continue;
            ++terminals;
            SCOPED_TRACE(std::string(city) + " to " + goal.name);
            const CityDrive d = Begin(m);
            d.pilot->DriveToGoal(goal.id);
            ASSERT_EQ(d.pilot->state, AutopilotState::Driving);
            const Sampled s = DriveToEnd(d);
            EXPECT_TRUE(d.pilot->arrived)
                << StateName(d.pilot->state) << ", " << d.pilot->distanceToGo << " m to go";
            EXPECT_EQ(d.monitor->stepsOffRoad, 0)
                << "worst " << d.monitor->worstOverrun << " m beyond the edge";
            EXPECT_GT(d.monitor->stepsWatched, 1000);
            EXPECT_EQ(d.pilot->turnsOffRoad, 0);
            // In lane along the roads; swinging wide in junction turns, but not across the junction.
            EXPECT_LT(d.pilot->maxLateralDeviation, 0.5f);
            EXPECT_LT(d.pilot->maxTurnDeviation, 6.0f);
            // City speeds on the straights, slow in the corners, comfortable sideways.
            EXPECT_GT(d.pilot->maxSpeed, 30.0f);
            EXPECT_LT(d.pilot->maxSpeed, 40.0f);
            if (d.pilot->turnsPlanned > 0) {
                EXPECT_LT(s.minTurnSpeed, 25.0f);
            }
            EXPECT_LT(s.lateralAccel, 2.0f);
            // At the mark, at rest, the controls still the autopilot's (holding the brake).
            EXPECT_LT(std::fabs(d.pilot->stopError), 1.0f);
            const engine::Vec3 stoppedAt = d.car->go().position();
            Frames(120);
            const engine::Vec3 p = d.car->go().position();
            EXPECT_LT(glm::distance(p, stoppedAt), 0.05f);  // held there
            EXPECT_TRUE(d.car->aiControlled);
            EXPECT_EQ(d.car->brakeInput, 1.0f);
            EXPECT_LT(glm::distance(Vec2(p.x, p.z), goal.pose.pos), 1.5f);
            // Route length over time taken: a city pace.
            EXPECT_GT(d.pilot->routeLength / d.pilot->driveTime * 3.6f, 20.0f);
        }
        EXPECT_GE(terminals, 2) << city;
    }
}

TEST_F(AutopilotDrive, AlongTheWindingIntercityRoad) {
    // The road to Jogjakarta has no terminal of its own: drive to the Secang stop, 2.5 km of bends.
    const CityDrive d = Begin(Load("SMG-JGJ"));
    d.pilot->DriveToGoal("H_SECANG");
    ASSERT_EQ(d.pilot->state, AutopilotState::Driving);
    EXPECT_GT(d.pilot->turnsPlanned, 0);  // the sharper bends are driven like turns
    DriveToEnd(d);
    EXPECT_TRUE(d.pilot->arrived) << StateName(d.pilot->state);
    EXPECT_EQ(d.monitor->stepsOffRoad, 0);
    EXPECT_LT(d.pilot->maxLateralDeviation, 0.5f);
    EXPECT_GT(d.pilot->routeLength, 2000.0f);
}

TEST_F(AutopilotDrive, TheSameDriveEveryTime) {
    const map::CityMap m = Load("Bandung");
    engine::Vec3 first{0.0f};
    float firstTime = 0;
    for (int run = 0; run < 2; ++run) {
        const CityDrive d = Begin(m);
        d.pilot->DriveToGoal("T_DAGO");
        DriveToEnd(d);
        ASSERT_TRUE(d.pilot->arrived);
        if (run == 0) {
            first = d.car->go().position();
            firstTime = d.pilot->driveTime;
        } else {
            EXPECT_EQ(d.car->go().position(), first);
            EXPECT_EQ(d.pilot->driveTime, firstTime);
        }
    }
}

// Narrow streets (one lane each way); the stop lies round a left turn.
const char* kNarrowCross = R"(map Narrow
node J 0 0
node N 0 300
node S 0 -300
node E 300 0
node W -300 0
road SOUTH S J street
road NORTH J N street
road EAST J E street
road WEST J W street
spawn P road=SOUTH s=150 side=+
stop H road=WEST s=200 side=+ name="Halte"
stop H_BACK road=SOUTH s=100 side=- name="Halte Belakang"
)";

TEST_F(AutopilotDrive, TheLanesOwnCurveIsTooTightForTheBusItsOwnLineIsNot) {
    const map::CityMap m = LoadText(kNarrowCross, "Narrow");
    for (bool planTurns : {false, true}) {
        SCOPED_TRACE(planTurns ? "own line" : "lane curve");
        const CityDrive d = Begin(m);
        d.pilot->planTurns = planTurns;
        d.pilot->DriveToGoal("H");
        DriveToEnd(d);
        EXPECT_TRUE(d.pilot->arrived);
        if (planTurns)
            EXPECT_EQ(d.monitor->stepsOffRoad, 0) << d.monitor->worstOverrun;
        else
            EXPECT_GT(d.monitor->worstOverrun, 0.3f);
    }
}

TEST_F(AutopilotDrive, ABusOffItsLaneCentreSettlesBackIntoIt) {
    const map::CityMap m = LoadText(kNarrowCross, "Narrow");
    const CityDrive d = Begin(m);
    // 0.9 m right of the lane centre, heading a little further right.
    const map::MapPose spawn = SpawnPose(m);
    d.car->Teleport({spawn.pos.x + 0.9f, 0.0f, spawn.pos.y}, FacingRotation({0.05f, 1.0f}));
    Frames(30);
    d.pilot->DriveToGoal("H");
    float worst = 0;
    while (d.pilot->routeLength - d.pilot->distanceToGo < 80 && !d.pilot->finished()) {
        Frames(1);
        worst = std::max(worst, std::fabs(d.pilot->lateralDeviation));
    }
    EXPECT_LT(worst, 1.2f);  // no swing across the lane
    EXPECT_LT(std::fabs(d.pilot->lateralDeviation), 0.1f);
    EXPECT_EQ(d.monitor->stepsOffRoad, 0);
}

TEST_F(AutopilotDrive, WaitsBehindAVehicleStandingInItsLaneThenDrivesOn) {
    const CityDrive d = Begin(LoadText(kNarrowCross, "Narrow"));
    // A broken-down lorry in the bus's lane, 100 m ahead (its rear at y = -54).
    engine::GameObject* lorry = world().CreateObject("Lorry");
    lorry->localPosition = {-1.625f, 0.0f, -50.0f};
    lorry->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* box = lorry->AddComponent<engine::BoxCollider>();
    box->SetSize({2.4f, 3.0f, 8.0f});
    box->SetCenter({0.0f, 1.5f, 0.0f});
    d.pilot->DriveToGoal("H");
    Frames(60 * 40);  // longer than it takes to give up on a bus that does not move
    EXPECT_EQ(d.pilot->state, AutopilotState::Driving);
    const float front = d.car->go().position().z + 6.0f;
    EXPECT_LT(d.car->speed, 0.5f);
    EXPECT_GT(-54.0f - front, 3.0f);  // no touching
    EXPECT_LT(-54.0f - front, 10.0f);
    EXPECT_LT(d.pilot->clearAhead, 10.0f);
    world().Destroy(lorry);
    DriveToEnd(d);
    EXPECT_TRUE(d.pilot->arrived);
    EXPECT_EQ(d.monitor->stepsOffRoad, 0);
}

TEST_F(AutopilotDrive, NoTurningRoundInADeadEnd) {
    // The stop behind the bus is reached only by turning round at the end of a street.
    const CityDrive d = Begin(LoadText(kNarrowCross, "Narrow"));
    d.pilot->DriveToGoal("H_BACK");
    EXPECT_EQ(d.pilot->state, AutopilotState::NoRoute);
    EXPECT_FALSE(d.car->aiControlled);
}

TEST_F(AutopilotDrive, NoRouteForABusOffTheCitysRoads) {
    // Standing on open ground 60 m beside the road, or in another city: nothing to join.
    const map::CityMap m = LoadText(kNarrowCross, "Narrow");
    const CityDrive d = Begin(m);
    d.car->Teleport({60.0f, 0.0f, -150.0f}, FacingRotation({0, 1}));
    Frames(30);
    d.pilot->DriveToGoal("H");
    EXPECT_EQ(d.pilot->state, AutopilotState::NoRoute);
    EXPECT_FALSE(d.car->aiControlled);
    d.pilot->SetCity(
        std::make_shared<const map::LaneGraph>(map::BuildLaneGraph({Load("Bandung").network.get()})), {},
        CityGoals(Load("Bandung")));
    d.pilot->DriveToNearestTerminal();
    EXPECT_EQ(d.pilot->state, AutopilotState::NoRoute);
}

TEST_F(AutopilotDrive, AnUnknownGoalOrAHaltLeavesTheBusToTheDriver) {
    const CityDrive d = Begin(Load("Jogjakarta"));
    d.pilot->DriveToGoal("Terminal Nowhere");
    EXPECT_EQ(d.pilot->state, AutopilotState::NoRoute);
    EXPECT_FALSE(d.car->aiControlled);
    EXPECT_TRUE(
        d.pilot->Call("DriveToGoal", std::string("Terminal Giwangan")));  // by name, through the registry
    EXPECT_EQ(d.pilot->state, AutopilotState::Driving);
    Frames(600);
    EXPECT_GT(d.car->speed, 20.0f);
    EXPECT_TRUE(d.pilot->Call("Halt"));
    EXPECT_EQ(d.pilot->state, AutopilotState::Idle);
    EXPECT_FALSE(d.car->aiControlled);
    EXPECT_EQ(d.car->gasInput, 0.0f);
    // Switched off mid-drive, it lets go too: no bus running on with the throttle held.
    d.pilot->DriveToNearestTerminal();
    Frames(300);
    ASSERT_GT(d.car->gasInput, 0.0f);
    d.pilot->SetEnabled(false);
    EXPECT_EQ(d.pilot->state, AutopilotState::Idle);
    EXPECT_FALSE(d.car->aiControlled);
    EXPECT_EQ(d.car->gasInput, 0.0f);
}

}  // namespace
}  // namespace content::autopilot
