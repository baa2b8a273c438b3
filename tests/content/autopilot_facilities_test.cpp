// The route autopilot and the road facilities in the built cities, with the real bus: it waits before
// a closed level crossing and goes on once the barriers are up, stops at a toll barrier and pays the
// toll in its dialog (once), and with the tank below a quarter refuels at a station on its way at the
// station's price. Each drive starts a short way before the facility.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/autopilot/city_drive.h"
#include "content/map/lane_graph.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "core/money_manager.h"
#include "core/settings_keys.h"
#include "frontend/player_bus.h"
#include "hud/ui_manager.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "road/pom_behaviour.h"
#include "road/spbu_manager.h"
#include "road/toll_gate.h"
#include "road/train_gate.h"
#include "testkit/testkit.h"

namespace {

namespace ap = content::autopilot;
using content::map::Vec2;

constexpr float kFrame = 0.1f;  // s: the physics still steps every 0.02 s

class AutopilotFacilities : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
    }
    // The driving scene in `city`, its bus given to the autopilot.
    void Open(const char* city) {
        engine::Settings().SetString("StartCity", city);
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        Frames(12);
        const content::map::MapLoad load = content::map::LoadShippedMap(city);
        ASSERT_TRUE(load.ok());
        map = load.map;
        const ap::CityDrive d = ap::PrepareCityDrive(world(), map);
        ASSERT_FALSE(d.newBus);
        bus = d.car;
        pilot = d.pilot;
        graph = content::map::BuildLaneGraph({map.network.get()});
    }
    // The kerb lane of `road` at s (its + or − carriageway).
    content::map::MapPose Lane(const char* road, bool forward, float s) const {
        const int r = map.data->RoadIndex(road);
        const int i = graph.PointOnLane(0, r, forward, 0, s);
        EXPECT_GE(i, 0) << road;
        const content::map::LanePoint& p = graph.points[static_cast<std::size_t>(std::max(i, 0))];
        return {p.pos, p.dir};
    }
    // Puts the bus at rest at `from` and sends the autopilot to `to`.
    void Start(const content::map::MapPose& from, const content::map::MapPose& to) {
        bus->Teleport({from.pos.x, 0.3f, from.pos.y}, ap::FacingRotation(from.dir));
        world().Advance(1, kFrame);
        ASSERT_TRUE(pilot->DriveTo(to, "the mark"));
    }
    // The bus's nose along `travel`, metres past `at` (negative before it).
    float NosePast(engine::Vec3 at, engine::Vec3 travel) const {
        const engine::Vec3 front =
            bus->go().position() + bus->go().forward() * (bus->tuning.bodySize.z * 0.5f);
        return glm::dot(front - at, glm::normalize(engine::Vec3{travel.x, 0, travel.z}));
    }
    content::map::CityMap map;
    content::map::LaneGraph graph;
    vehicle::CarController* bus = nullptr;
    ap::RouteAutopilot* pilot = nullptr;
};

TEST_F(AutopilotFacilities, WaitsBeforeAClosedCrossingAndGoesOnOnceTheBarriersAreUp) {
    const struct {
        const char *city, *crossing, *road;
        bool forward;
        float from, to;  // m along the road
        bool train;      // a passage starts as the bus sets off
    } table[] = {
        {"Jogjakarta", "crossing X_WAHIDIN", "WAHIDIN", true, 60, 300, true},
        {"Jogjakarta", "crossing X_WAHIDIN", "WAHIDIN", false, 240, 20, true},
        {"Bandung", "crossing X_MERDEKA", "MERDEKA", true, 260, 520, true},
        {"Bandung", "crossing X_MERDEKA", "MERDEKA", true, 260, 520, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.city << " " << row.road << (row.forward ? "+" : "-")
                                        << (row.train ? " with a train" : " with no train"));
        Open(row.city);
        TrainGate* gate = nullptr;
        for (TrainGate* g : world().FindObjectsOfType<TrainGate>())
            if (g->go().name == row.crossing) gate = g;
        ASSERT_NE(gate, nullptr);
        Start(Lane(row.road, row.forward, row.from), Lane(row.road, row.forward, row.to));
        EXPECT_EQ(pilot->barriersOnRoute, 1);
        // This carriageway's barrier: the one the bus comes to first.
        engine::GameObject* barrier = nullptr;
        for (engine::GameObject* g : gate->gate)
            if (NosePast(g->parent()->position(), g->parent()->forward()) < 0 &&
                (!barrier || glm::dot(bus->go().forward(), g->parent()->forward()) > 0.7f))
                barrier = g->parent();
        ASSERT_NE(barrier, nullptr);
        const engine::Vec3 at = barrier->position(), travel = barrier->forward();
        if (row.train) gate->SetTrain();

        float pastWhileClosed = -1e9f, waited = 0, closedFor = 0;
        bool trainRan = false;
        for (float t = 0; t < 200 && !pilot->finished(); t += kFrame) {
            world().Step(kFrame);
            trainRan |= gate->isProcess;
            if (gate->BarriersDown()) {
                closedFor += kFrame;
                pastWhileClosed = std::max(pastWhileClosed, NosePast(at, travel));
            }
            const float nose = NosePast(at, travel);
            if (bus->speed < 0.5f && nose > -20 && nose < 0) waited += kFrame;
        }
        EXPECT_TRUE(pilot->arrived) << ap::StateName(pilot->state);
        EXPECT_GT(NosePast(at, travel), 20) << "through the crossing";
        if (row.train) {
            EXPECT_TRUE(trainRan);
            EXPECT_EQ(pilot->crossingStops, 1);
            EXPECT_GT(closedFor, 17) << "the barriers were down while the train came and passed";
            EXPECT_LT(pastWhileClosed, 0) << "the nose went past the lowered barrier";
            EXPECT_GT(pastWhileClosed, -12) << "it waited near the barrier";
            EXPECT_GT(waited, 15);
        } else {
            EXPECT_EQ(pilot->crossingStops, 0);
            EXPECT_EQ(waited, 0) << "an open crossing is driven through";
        }
    }
}

TEST_F(AutopilotFacilities, PaysTheTollOnceInItsDialogAndDrivesThroughTheBarrier) {
    const struct {
        bool forward;
        float from, to;
    } table[] = {{true, 60, 420}, {false, 340, 20}};
    const int fee = engine::Settings().GetInt(SettingsKeys::BIAYA_TOLL, SettingsKeys::BIAYA_TOLL_DEFAULT);
    for (const auto& row : table) {
        SCOPED_TRACE(row.forward ? "TOL+" : "TOL-");
        Open("Jakarta");
        Start(Lane("TOL", row.forward, row.from), Lane("TOL", row.forward, row.to));
        EXPECT_EQ(pilot->barriersOnRoute, 1);
        const int before = MoneyManager::Money();
        int dialogs = 0, payments = 0, money = before;
        bool shown = false, frozen = false;
        for (float t = 0; t < 120 && !pilot->finished(); t += kFrame) {
            world().Step(kFrame);
            const bool up = UIManager::Instance->tollPaymentGo->activeSelf();
            dialogs += up && !shown;
            shown = up;
            frozen |= !bus->canControl;
            payments += MoneyManager::Money() != money;
            money = MoneyManager::Money();
        }
        EXPECT_TRUE(pilot->arrived) << ap::StateName(pilot->state);
        EXPECT_TRUE(frozen) << "the barrier stopped the bus";
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(payments, 1);
        EXPECT_EQ(pilot->tollsPaid, 1);
        EXPECT_EQ(MoneyManager::Money(), before - fee);
        EXPECT_FALSE(shown);
        EXPECT_TRUE(bus->canControl);
        for (const TollGate* g : world().FindObjectsOfType<TollGate>())
            EXPECT_FALSE(g->isOpen) << "every barrier closed again behind the bus";
    }
}

TEST_F(AutopilotFacilities, RefuelsAtAStationOnTheWayWhenTheTankIsBelowAQuarter) {
    const struct {
        float fuel;  // at the start, of 65
        int money;
        float litres;  // bought (-1: to a full tank; 0: the station is driven past)
    } table[] = {
        {10, 50000, -1},  // a full tank
        {10, 5000, 16},   // as many whole litres as the wallet pays for
        {20, 50000, 0},   // above a quarter
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "fuel " << row.fuel);
        Open("Semarang");
        PomBehaviour* pom = nullptr;
        for (PomBehaviour* p : world().FindObjectsOfType<PomBehaviour>())
            if (p->go().parent()->name == "fuel F_SILIWANGI") pom = p;
        ASSERT_NE(pom, nullptr);
        pom->pricePerLitre = 300;  // this station's own price
        Start(Lane("SILIWANGI", true, 850), Lane("SILIWANGI", true, 1250));
        BusElementAssistant::Fuel(row.fuel);
        save::Store().Save(MoneyManager::MONEY_KEY, row.money);
        MoneyManager::Money(row.money);
        const int before = MoneyManager::Money();
        float fuelAtPumps = 0, fuelFilled = 0;
        bool refuelling = false;
        bool stood = false;
        for (float t = 0; t < 150 && !pilot->finished(); t += kFrame) {
            world().Step(kFrame);
            if (pom->isInside() && bus->speed < 0.5f && !stood) {
                stood = true;
                fuelAtPumps = BusElementAssistant::Fuel();
            }
            if (refuelling && !pilot->refuelling) fuelFilled = BusElementAssistant::Fuel();
            refuelling = pilot->refuelling;
        }
        EXPECT_TRUE(pilot->arrived) << ap::StateName(pilot->state);
        const bool refuels = row.litres != 0;
        EXPECT_EQ(stood, refuels);
        SPBUManager* spbu = SPBUManager::_Instance;
        ASSERT_NE(spbu, nullptr);
        if (refuels) {
            EXPECT_EQ(pilot->refuels, 1);
            EXPECT_EQ(spbu->pricePerLitre, 300);
            EXPECT_NEAR(spbu->amount(), row.litres < 0 ? 65 - fuelAtPumps : row.litres, 0.5f);
            // The price of the litres the dialog showed, truncated, at this station's price.
            EXPECT_EQ(before - MoneyManager::Money(), static_cast<int>(spbu->amount() * 300));
            EXPECT_EQ(pilot->fuelPaid, before - MoneyManager::Money());
            ASSERT_EQ(pilot->refills.size(), 1u);
            EXPECT_EQ(pilot->refills[0].station, "SPBU Siliwangi");
            EXPECT_EQ(pilot->refills[0].paid, pilot->fuelPaid);
            EXPECT_GE(MoneyManager::Money(), 0);
            // The tank fills by what was bought, give or take the last frame's share (1.3 at 0.1 s).
            EXPECT_NEAR(fuelFilled, fuelAtPumps + spbu->amount(), 1.5f);
            EXPECT_EQ(bus->engineState(), vehicle::EngineState::Running);
        } else {
            EXPECT_EQ(pilot->refuels, 0);
            EXPECT_EQ(MoneyManager::Money(), before);
            EXPECT_LT(BusElementAssistant::Fuel(), row.fuel);
        }
    }
}

}  // namespace

namespace {

// What the next barrier on the route asks of the bus, for a crossing and a toll barrier 100 m ahead.
class BarrierReading : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::GameObject* root = world().CreateObject("Crossing");
        crossing = root->AddComponent<TrainGate>();
        crossing->train = world().CreateObject("Train", root);
        crossing->train->SetActive(false);
        crossing->lastCart = crossing->train;
        for (auto* end : {&crossing->rightSide, &crossing->leftSide, &crossing->rightPos, &crossing->leftPos})
            *end = world().CreateObject("End", root);
        arm = world().CreateObject("Gate", root);
        arm->localPosition = {0, TrainGate::kRaisedHeight, 0};
        crossing->gate.push_back(arm);
        toll = world().CreateObject("Toll")->AddComponent<TollGate>();
        stops.push_back({ap::BarrierKind::Crossing, crossing, nullptr, 100, 113});
        tollStops.push_back({ap::BarrierKind::Toll, nullptr, toll, 100, 101});
    }
    static ap::BarrierView Read(const std::vector<ap::BarrierStop>& list, float front, float speed) {
        std::size_t next = 0;
        return ap::ReadBarriers(list, next, front, kLength, speed, kDecel);
    }
    static constexpr float kLength = 12, kDecel = 1.5f;
    TrainGate* crossing = nullptr;
    engine::GameObject* arm = nullptr;
    TollGate* toll = nullptr;
    std::vector<ap::BarrierStop> stops, tollStops;
};

TEST_F(BarrierReading, StopsShortOfAClosedBarrierUnlessTooNearToStopOrAlreadyPastIt) {
    enum Crossing { Open, Warning, Lowered };
    // crossing state, nose (m), speed (m/s) → held, limit (m/s; -1: none)
    const struct {
        Crossing state;
        float front, speed;
        bool held;
        float limit;
    } table[] = {
        {Open, 60, 10, false, -1},
        {Warning, 60, 10, true, 10.75f},  // room to stop 1.5 m short of the barrier
        {Warning, 90, 10, false, -1},     // too near to stop: through before the barrier comes down
        {Lowered, 90, 10, true, 5.05f},   // a barrier that is down is braked for all the same
        {Lowered, 98.5f, 0, true, 0},     // standing at its place
        {Lowered, 101, 2, false, -1},     // the nose past the barrier: on, off the rails
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "state " << row.state << " front " << row.front);
        crossing->SkipTrain();
        world().Advance(1.5f, 0.1f);  // the barrier up again
        arm->localPosition = {0, TrainGate::kRaisedHeight, 0};
        if (row.state != Open) crossing->SetTrain();
        if (row.state == Lowered) world().Advance(2.5f, 0.1f);
        ASSERT_EQ(crossing->Closed(), row.state != Open);
        ASSERT_EQ(crossing->BarriersDown(), row.state == Lowered);
        const ap::BarrierView v = Read(stops, row.front, row.speed);
        EXPECT_EQ(v.waiting, row.held);
        if (row.limit < 0)
            EXPECT_GT(v.limit, 1e6f);
        else
            EXPECT_NEAR(v.limit, row.limit, 0.02f);
    }
    // A toll barrier holds the bus until it is open, and not once the nose is past it.
    toll->isOpen = false;
    EXPECT_NEAR(Read(tollStops, 60, 10).limit, 10.75f, 0.02f);
    EXPECT_TRUE(Read(tollStops, 98.5f, 0).waiting);
    EXPECT_FALSE(Read(tollStops, 101, 2).waiting);
    toll->isOpen = true;
    EXPECT_FALSE(Read(tollStops, 98.5f, 0).waiting);
}

}  // namespace
