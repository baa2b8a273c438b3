// The terminal: which trips may end there, what opening the door there does, and its marker.
#include <gtest/gtest.h>

#include <optional>

#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "stops_fixture.h"

namespace {

using Bus = BusElementAssistant;
using ESM = EasySaveManager;

class TerminalTest : public stopstest::StopsTest {
  protected:
    // The shown trip distance is the integrated one times 16.
    void TripDistance(float shown) { rig.bus->totalDistance = shown / Bus::kDistanceScale; }
};

TEST_F(TerminalTest, TheStartTerminalWantsATripOfAHundredOthersAnyDistance) {
    struct Case {
        std::optional<std::string> start;
        const char* map;
        float distance;
        bool door;
        bool marker;
    };
    // At the start terminal the shown distance decides, with 100 itself included: 99.99 gives no
    // door, 100.0 does. Any other terminal, or no stored start at all, opens at distance 0. The
    // marker ignores distance and is hidden only at the start terminal.
    const Case cases[] = {
        {"Blok M", "Blok M", 99.99f, false, false}, {"Blok M", "Blok M", 100.0f, true, false},
        {"Blok M", "Senen", 0.0f, true, true},      {"Jakarta", "Senen", 5.0f, true, true},
        {std::nullopt, "Blok M", 0.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " from " + c.start.value_or("(none)") + " at " +
                     std::to_string(c.distance));
        // The start must be stored before the terminal is built, since the marker is checked
        // straight after building.
        if (c.start)
            ESM::Start_Location(*c.start);
        else
            store().Delete(ESM::START_SESSION);
        TerminalBehaviour* t = MakeTerminal(c.map);
        EXPECT_EQ(t->instruction->activeSelf(), c.marker);
        TripDistance(c.distance);
        t->OnTriggerEnter(*hullBox);
        EXPECT_EQ(rig.bus->doorButton->activeSelf(), c.door);
        EXPECT_EQ(Bus::OnDoorOpen.get() == &t->OnBusStop, c.door);
        // The meeting point is registered on entry even when the door is refused, as in the first
        // case.
        EXPECT_EQ(GameManager::terminal.get(), t->rendevouzPoint);
        t->OnTriggerExit(*hullBox);
        EXPECT_FALSE(rig.bus->doorButton->activeSelf());
        // Clears the shared door event so that the next case does not begin with this terminal's.
        Bus::OnDoorOpen = nullptr;
    }
}

TEST_F(TerminalTest, TheBusParallelToTheReferenceDirectionIsOnTheWrongSide) {
    TerminalBehaviour* t = MakeTerminal("Senen");
    // Turns the bus from +z, the way of travel, to +x.
    rig.root->SetRotation(engine::Euler(0, 90, 0));
    t->OnTriggerEnter(*hullBox);
    EXPECT_FALSE(rig.bus->doorButton->activeSelf());
}

TEST_F(TerminalTest, OpeningTheDoorEndsTheTripOnceAndMakesTheTerminalTheNextStart) {
    // A start other than Senen lets the door open without any distance driven.
    ESM::Start_Location("Blok M");
    // Stands for a trip in progress, so that its deletion can be seen below.
    store().Save(ESM::LAST_POS, engine::Vec3{1, 2, 3});
    int ended = 0;
    struct Counter {
        int* n;
        void Tell() { ++*n; }
    } counter{&ended};
    GameManager::OnTripEnd += engine::Handler<>::Bind<&Counter::Tell>(&counter);
    TerminalBehaviour* t = MakeTerminal("Senen");
    t->OnTriggerEnter(*hullBox);
    Bus::ToggleDoor();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(t->arrivals(), 1);
    // The bus deleted the running trip; the terminal wrote its own name after that.
    EXPECT_FALSE(store().LoadVec3(ESM::LAST_POS).has_value());
    EXPECT_EQ(ESM::Start_Location(), "Senen");
    // A second opening at the same terminal runs nothing.
    Bus::ToggleDoor();
    // The first toggle closed the door and this one opens it again.
    Bus::ToggleDoor();
    EXPECT_EQ(ended, 1);
    // The static event would otherwise keep a pointer to a local that is gone after this test.
    GameManager::OnTripEnd -= engine::Handler<>::Bind<&Counter::Tell>(&counter);
}

}  // namespace
