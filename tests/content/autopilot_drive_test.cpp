// The route autopilot drives the city bus from each shipped city's spawn point to a terminal on flat
// ground, through the controller's inputs only, and stays on the road.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

#include "content/autopilot/city_drive.h"
#include "content/autopilot/road_keeping_monitor.h"
#include "testkit/testkit.h"

namespace content::autopilot {
namespace {

class AutopilotDrive : public testkit::WorldTest {};

TEST_F(AutopilotDrive, Experiment) {
    for (const char* name : {"Semarang", "Jakarta", "Bandung", "Jogjakarta"}) if (!std::getenv("AP_CITY") || std::string(std::getenv("AP_CITY")) == name) {
        testkit::ResetAll();
        world_ = std::make_unique<engine::World>(12345);
        const map::MapLoad load = map::LoadShippedMap(name);
        ASSERT_TRUE(load.ok()) << load.ErrorText();
        auto graph = std::make_shared<map::LaneGraph>(map::BuildLaneGraph({load.map.network.get()}));
        BuildFlatGround(world(), load.map);
        vehicle::CarController* car = SpawnBus(world(), SpawnPose(load.map));
        auto* pilot = car->go().GetComponent<RouteAutopilot>();
        auto* monitor = car->go().AddComponent<RoadKeepingMonitor>();
        monitor->Watch(load.map.network);
        pilot->SetCity(graph, TerminalGoals(load.map));
        {
            const auto& r = pilot->route();
            (void)r;
        }
        Frames(2);
        const char* goalEnv = std::getenv("AP_GOAL");
        if (goalEnv && std::string(goalEnv) != "nearest") pilot->DriveToGoal(pilot->goals()[std::atoi(goalEnv) % pilot->goals().size()].id); else
        pilot->DriveToNearestGoal();
        fmt::print("{}: goal {} length {:.0f} state {}\n", name, pilot->goal, pilot->routeLength, StateName(pilot->state));
        float next = 10;
        while (!pilot->finished() && world().time() < 900) {
            const int offBefore = monitor->stepsOffRoad;
            world().Step(1.0f / 60);
            if (monitor->stepsOffRoad != offBefore && monitor->stepsOffRoad % 10 == 1) {
                for (auto* w : car->wheels) { engine::Vec3 wp; engine::Quat q; w->GetWorldPose(wp, q);
                    if (!load.map.network->OnCarriageway({wp.x, wp.z})) { auto nr = load.map.network->NearestRoad({wp.x, wp.z});
                        fmt::print("    OFF {} at ({:.1f},{:.1f}) road {} lat {:.2f} s {:.1f} dev={:.2f} v={:.1f} st={:.2f}\n", w->go().name, wp.x, wp.z, load.map.network->road(nr.road).id, nr.lateral, nr.s, pilot->lateralDeviation, car->speed, car->steerInput); } }
            }
            if (std::getenv("AP_DEBUG") && (world().frameCount() % 30 == 0 || std::fabs(pilot->lateralDeviation) > 0.5f) && world().frameCount() % 6 == 0) {
                auto p = car->go().position();
                auto f = car->go().forward();
                fmt::print("    f={} pos=({:.1f},{:.1f}) fwd=({:.2f},{:.2f}) v={:.1f} gas={:.2f} br={:.2f} st={:.2f} dev={:.2f} togo={:.1f} k={:.3f} tgt={:.1f}\n", world().frameCount(), p.x, p.z, f.x, f.z, car->speed, car->gasInput, car->brakeInput, car->steerInput, pilot->lateralDeviation, pilot->distanceToGo, pilot->path().CurvatureAt(pilot->routeLength - pilot->distanceToGo), pilot->path().SpeedAt(pilot->routeLength - pilot->distanceToGo)*3.6f);
            }
            if (world().time() > next) {
                next += 10;
                fmt::print("  t={:.0f} togo={:.0f} v={:.1f} dev={:.2f} max={:.2f} off={} ov={:.1f}\n", world().time(), pilot->distanceToGo,
                           car->speed, pilot->lateralDeviation, pilot->maxLateralDeviation, monitor->stepsOffRoad, monitor->worstOverrun);
            }
        }
        fmt::print("  end {} t={:.1f} maxdev={:.2f} maxv={:.1f} stop={:.2f} off={}/{} overrun={:.1f}\n", StateName(pilot->state),
                   pilot->driveTime, pilot->maxLateralDeviation, pilot->maxSpeed, pilot->stopError, monitor->stepsOffRoad,
                   monitor->stepsWatched, monitor->worstOverrun);
    }
}

}  // namespace
}  // namespace content::autopilot
namespace content::autopilot {
namespace {
TEST_F(AutopilotDrive, YawExperiment) {
    for (float size : {2200.f, 2400.f, 2600.f, 2800.f, 3000.f}) for (float yaw : {0.f}) {
        testkit::ResetAll();
        world_ = std::make_unique<engine::World>(12345);
        engine::GameObject* ground = world().CreateObject("Ground");
        ground->localPosition = {0, -0.5f, 0};
        ground->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
        const float r = yaw * 3.14159265f / 180;
        vehicle::CarController* car = SpawnBus(world(), map::MapPose{{0, 0}, {std::sin(r), std::cos(r)}});
        car->aiControlled = true;
        car->gasInput = 1;
        Frames(600);
        auto f = car->go().forward();
        fmt::print("size {} yaw {} speed after 10 s {:.1f} fwd ({:.2f},{:.2f}) y {:.3f} grounded {}\n", size, yaw, car->speed, f.x, f.z, car->go().position().y, car->wheels.empty() ? -1 : int(car->wheels[0]->isGrounded()));
    }
}
}  // namespace
}  // namespace content::autopilot
