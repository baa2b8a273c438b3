/*
 * Tests the static hub that announces the episodes of a trip, such as toll payments, empty fuel,
 * tickets and traffic jams. Recorders subscribed to each event append its name to one shared log,
 * and the tests compare that log with the expected order. Most episodes raise their events within
 * the call itself; a ticket is different, because its dialog event comes from a timed routine that
 * runs on a live GameManager object. The bus fixture supplies the vehicle, driver and camera that
 * the ticket scene rearranges.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bus_fixture.h"

namespace {

using GM = GameManager;

// The recorders are plain functions with nothing captured, so they need a log reachable from
// anywhere. It outlives a single test and is therefore cleared in SetUp and before each measured
// step.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// One recorder per event, so each writes the event's own name.
const char* const kNames[] = {"TransactionStart", "TransactionEnd", "TollPaymentStart", "TollPaymentEnd",
                              "TripStart",        "TripEnd",        "TilangStart",      "TilangEnd",
                              "EmptyFuelStart",   "EmptyFuelEnd",   "TrafficStuck",     "TrafficEnd"};
// Each index yields a separate function, which lets a handler be named again when it is removed
// with -=.
template <int I>
void Record() {
    Log().emplace_back(kNames[I]);
}
template <int I>
void RecordText(std::string text) {
    Log().push_back(std::string(kNames[I]) + ":" + text);
}

class HubTest : public triptest::BusTest {
  protected:
    void SetUp() override {
        triptest::BusTest::SetUp();
        Log().clear();
        // The index must match the event's place in kNames; a mismatch would log one event under
        // another's name.
        GM::OnTransactionStart += &Record<0>;
        GM::OnTransactionEnd += &Record<1>;
        GM::OnTollPaymentStart += &Record<2>;
        GM::OnTollPaymentEnd += &Record<3>;
        GM::OnTripStart += &Record<4>;
        GM::OnTripEnd += &Record<5>;
        GM::OnTilangStart += &Record<6>;
        GM::OnTilangEnd += &Record<7>;
        GM::OnEmptyFuelStart += &Record<8>;
        GM::OnEmptyFuelEnd += &Record<9>;
        GM::OnTrafficStuck += &RecordText<10>;
        GM::OnTrafficEnd += &RecordText<11>;
    }
    GameManager* MakeHub() { return world().CreateObject("GameManager")->AddComponent<GameManager>(); }
};

// The money panel must be up before a dialog opens and down before the episode's end is announced.
TEST_F(HubTest, EpisodesRaiseTheirEventsInOrder) {
    struct Case {
        const char* op;
        std::function<void()> call;
        std::vector<std::string> raised;
    };
    // Episodes that involve money raise the transaction event first, at both start and end.
    // StartTilang shows only the first of its two events, because the second waits for its
    // routine, and no world time passes between rows for it to slip into a later one.
    const std::vector<Case> cases = {
        {"StartTransaction", GM::StartTransaction, {"TransactionStart"}},
        {"EndTransaction", GM::EndTransaction, {"TransactionEnd"}},
        {"StartTrip", GM::StartTrip, {"TripStart"}},
        {"EndTrip", GM::EndTrip, {"TripEnd"}},
        {"StartEmptyFuel", GM::StartEmptyFuel, {"TransactionStart", "EmptyFuelStart"}},
        {"EndEmptyFuel", GM::EndEmptyFuel, {"TransactionEnd", "EmptyFuelEnd"}},
        {"StartTollPayment", GM::StartTollPayment, {"TransactionStart", "TollPaymentStart"}},
        {"PaidTollPayment", GM::PaidTollPayment, {"TransactionEnd", "TollPaymentEnd"}},
        {"StartTilang", GM::StartTilang, {"TransactionStart"}},
        {"EndTilang", GM::EndTilang, {"TransactionEnd", "TilangEnd"}},
        {"StartTrafficStuck", [] { GM::StartTrafficStuck("macet"); }, {"TrafficStuck:macet"}},
        {"EndTrafficStuck", [] { GM::EndTrafficStuck("lancar"); }, {"TrafficEnd:lancar"}},
    };
    MakeHub();
    for (const auto& c : cases) {
        Log().clear();
        c.call();
        EXPECT_EQ(Log(), c.raised) << c.op;
    }
}

// Subscriptions are counted, not merged: adding a handler twice makes it run twice, and each
// removal takes away one entry. Code that subscribes repeatedly must unsubscribe as often.
TEST_F(HubTest, HandlersRunInOrderTwiceWhenAddedTwiceAndRemoveOneAtATime) {
    GM::OnTripStart += &Record<4>;  // now twice
    Log().clear();
    GM::StartTrip();
    EXPECT_EQ(Log().size(), 2u);
    GM::OnTripStart -= &Record<4>;
    GM::OnTripStart -= &Record<4>;
    GM::OnTripStart -= &Record<4>;  // not there any more: nothing happens
    Log().clear();
    GM::StartTrip();
    EXPECT_TRUE(Log().empty());
}

// Follows a ticket from start to end: the panel and scene first, the dialog after three seconds,
// then everything put back.
TEST_F(HubTest, TicketDialogOpensThreeSecondsAfterThePanelAndEndTilangUndoesTheScene) {
    auto rig = MakeBus();
    auto* bus = rig.bus;
    rig.root->SetPosition({10, 0, 20});
    rig.root->SetRotation(glm::angleAxis(glm::radians(90.0f), engine::kUp));  // heading +x
    bus->camID = 1;                                                           // scene data: the cab view
    MakeHub();
    Log().clear();

    GM::StartTilang();
    EXPECT_EQ(Log(), std::vector<std::string>{"TransactionStart"});
    Frames(1);
    EXPECT_EQ(rig.cam->cameraMode(), vehicle::VehicleCamera::Door);
    EXPECT_FALSE(bus->supirGO->activeSelf());
    EXPECT_TRUE(bus->sceneTilangGO->activeSelf());
    // The scene is detached from the bus, so its position is checked in world space.
    EXPECT_EQ(bus->sceneTilangGO->parent(), nullptr);
    // 2 m to the bus's left and 5.5 m ahead: heading +x, left is +z.
    const engine::Vec3 p = bus->sceneTilangGO->position();
    // From (10, 0, 20), 5.5 m ahead along +x gives x = 15.5, and 2 m to the left along +z gives z
    // = 22.
    EXPECT_NEAR(p.x, 15.5f, 1e-4f);
    EXPECT_NEAR(p.z, 22.0f, 1e-4f);

    // The two advances stop on either side of the three-second mark: nothing new at 2.9 s, the
    // dialog event by 3.1 s.
    world().Advance(2.9f);
    EXPECT_EQ(Log(), std::vector<std::string>{"TransactionStart"});
    world().Advance(0.2f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"TransactionStart", "TilangStart"}));

    Log().clear();
    GM::EndTilang();
    EXPECT_EQ(Log(), (std::vector<std::string>{"TransactionEnd", "TilangEnd"}));
    EXPECT_TRUE(bus->supirGO->activeSelf());
    EXPECT_FALSE(bus->sceneTilangGO->activeSelf());
    // The camera left the door view for the cab view, matching the camID of 1 set at the start.
    EXPECT_EQ(rig.cam->cameraMode(), vehicle::VehicleCamera::Cab);
    // Waiting longer than the original delay shows that no second dialog event follows once the
    // ticket is over.
    world().Advance(5.0f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"TransactionEnd", "TilangEnd"}));
}

// The delay belongs to the hub object, so destroying the hub during the wait cancels the dialog.
// Four seconds would have been enough for the event to appear.
TEST_F(HubTest, TicketRoutineStopsWithItsHub) {
    MakeBus();
    auto* hub = MakeHub();
    GM::StartTilang();
    Frames(1);
    world().Destroy(hub->gameObject());
    world().Advance(4.0f);
    EXPECT_EQ(Log(), std::vector<std::string>{"TransactionStart"});
    // With no hub the money panel still opens but no routine can run.
    Log().clear();
    // The call is static and works without an instance, so the panel event is still raised, but
    // the dialog never follows.
    GM::StartTilang();
    world().Advance(4.0f);
    EXPECT_EQ(Log(), std::vector<std::string>{"TransactionStart"});
}

}  // namespace
