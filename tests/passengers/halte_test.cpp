// The bus stop: filling it from the pool, the side check that offers the door, boarding through the
// door and what the stop takes back when the bus has gone.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/bus_element_assistant.h"
#include "passengers/human_spawn_point.h"
#include "passengers/npc_animation.h"
#include "stops_fixture.h"
#include "traffic/object_pool.h"

namespace {

using Bus = BusElementAssistant;

class HalteTest : public stopstest::StopsTest {
  protected:
    // Opens the door at the stop and lets the passengers walk for `seconds`.
    void OpenDoorAndWalk(HalteBehaviour& stop, float seconds) {
        // Entering the trigger comes first because it offers the door button and hooks this stop
        // to the door event; toggling without it would move nobody. The ASSERT below leaves only
        // this helper, not the calling test.
        stop.OnTriggerEnter(*hullBox);
        ASSERT_TRUE(rig.bus->doorButton->activeSelf());
        Bus::ToggleDoor();
        // Sixty frames make a second, so 20 seconds run 1200 frames.
        Frames(static_cast<int>(seconds * 60));
    }
    // Acts on the passengers standing at the stop now, so it must run after Populate, which spawns
    // them, and before the door opens, when each decides whether to board.
    void NobodyRefuses(HalteBehaviour& stop) {
        for (PassengerBehaviour* p : Spawned(stop)) p->isRandom = false;
    }
};

TEST_F(HalteTest, FillingDrawsTwoToFourOrFivePassengersOnDistinctPlaces) {
    struct Case {
        int places, least, most;
    };
    // The upper count stays below maxNPC once that is above two: 10 places give maxNPC 6 and so 2
    // to 5 passengers, 3 places give exactly 2. A single place still gets its one passenger.
    for (const Case c : {Case{10, 2, 5}, Case{6, 2, 5}, Case{3, 2, 2}, Case{2, 2, 2}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.places);
        // Each case gets its own stretch of road, from z = 1000 for ten places down to z = 100 for
        // one, so the stops never overlap.
        HalteBehaviour* stop = MakeStop(c.places, 100.0f * static_cast<float>(c.places));
        EXPECT_EQ(stop->maxNPC(), std::min(6, c.places));
        std::set<int> counts;
        // If four counts are equally likely, the chance that 40 rounds miss a given one is
        // 0.75^40, about 1 in 100,000, so the exact bounds checked below are met reliably.
        for (int round = 0; round < 40; ++round) {
            // Filled again with no recycling in between: the new crowd must replace the old one,
            // or the counts would climb past the upper bound.
            stop->Populate();
            const auto crowd = Spawned(*stop);
            counts.insert(static_cast<int>(crowd.size()));
            // No two places of a stop share an x and z pair, and a set drops duplicates, so it
            // ends up smaller than the crowd when two passengers share a place.
            std::set<std::pair<float, float>> where;
            for (PassengerBehaviour* p : crowd) {
                const engine::Vec3 at = p->go().position();
                where.insert({at.x, at.z});
                bool onAPlace = false;
                for (HumanSpawnPoint* sp : stop->spawnPoint)
                    onAPlace = onAPlace || glm::distance(sp->go().position(), at) < 1e-4f;
                EXPECT_TRUE(onAPlace);
            }
            EXPECT_EQ(where.size(), crowd.size()) << "two passengers on one place";
        }
        // The set is sorted, so its ends are the smallest and largest crowd seen. Both limits must
        // actually be reached, not merely respected.
        EXPECT_EQ(*counts.begin(), c.least);
        EXPECT_EQ(*counts.rbegin(), c.most);
    }
}

TEST_F(HalteTest, WaitingPassengersFaceTheRoadOnlyIdlersTurnALittle) {
    HalteBehaviour* stop = MakeStop(10);
    // The reference direction points from the pavement out to the road.
    EXPECT_NEAR(stop->forward().x, 1.0f, 1e-5f);
    int idlers = 0, straight = 0;
    for (int round = 0; round < 30; ++round) {
        stop->Populate();
        for (PassengerBehaviour* p : Spawned(*stop)) {
            const engine::Vec3 f = p->go().forward();
            // Degrees away from +x, the stop's forward direction, so 0 means looking straight at
            // the road.
            const float yaw = std::atan2(f.z, f.x) * 180.0f / 3.14159265f;
            EXPECT_NEAR(f.y, 0.0f, 1e-4f);
            if (p->anim->current() == 0) {
                ++idlers;
                // A positive turn about y swings +x towards -z, which makes yaw the negative of
                // the turn. Rounding absorbs float error at the edges, so whole-degree turns from
                // -45 up to 44 pass and 45 does not.
                EXPECT_GE(std::round(-yaw), -45.0f);
                EXPECT_LT(std::round(-yaw), 45.0f);
            } else {
                ++straight;
                EXPECT_NEAR(yaw, 0.0f, 1e-3f);
            }
        }
    }
    // Without both kinds turning up, one branch of the loop would have checked nothing.
    EXPECT_GT(idlers, 0);
    EXPECT_GT(straight, 0);
}

TEST_F(HalteTest, TheDoorIsOfferedOnlyToABusFacingTheWayOfTravel) {
    HalteBehaviour* stop = MakeStop(6);
    // Parallel to the stop's reference direction: the wrong side; no second test until re-entry.
    rig.root->SetRotation(engine::Euler(0, 90, 0));
    stop->OnTriggerEnter(*hullBox);
    EXPECT_FALSE(rig.bus->doorButton->activeSelf());
    EXPECT_EQ(Bus::OnDoorOpen.get(), nullptr);
    EXPECT_FALSE(stop->IsInvoking("CheckBusSpeed"));
    // Leaving is what allows a fresh side check on the next entry.
    stop->OnTriggerExit(*hullBox);

    // Still moving (second gear): tested again every half second until it is in first gear.
    rig.root->SetRotation(engine::Quat{1, 0, 0, 0});
    rig.car->currentGear = 2;
    int drives = 0;
    stop->OnBusDrive.AddListener([&drives] { ++drives; });
    stop->OnTriggerEnter(*hullBox);
    // 61 frames are just over one second: the gear is tested on entry, at 0.5 s and at 1.0 s, and
    // each failed test raises OnBusDrive, which gives three.
    Frames(61);
    EXPECT_EQ(drives, 3);
    EXPECT_FALSE(rig.bus->doorButton->activeSelf());
    rig.car->currentGear = 0;
    // Another 31 frames bring the total to about 1.53 s, just past the test due at 1.5 s, which
    // now finds gear 0 and ends the repetition.
    Frames(31);
    EXPECT_TRUE(rig.bus->doorButton->activeSelf());
    // The door event points at this stop's own OnBusStop, so opening the door runs this stop's
    // listeners.
    EXPECT_EQ(Bus::OnDoorOpen.get(), &stop->OnBusStop);
    EXPECT_FALSE(stop->IsInvoking("CheckBusSpeed"));
    // Leaving hides the button.
    stop->OnTriggerExit(*hullBox);
    EXPECT_FALSE(rig.bus->doorButton->activeSelf());
}

TEST_F(HalteTest, OpeningTheDoorSeatsTheWaitingAndASecondOpeningMovesNobody) {
    HalteBehaviour* stop = MakeStop(10, -2);
    stop->Populate();
    const auto crowd = Spawned(*stop);
    OpenDoorAndWalk(*stop, 20);
    int seated = 0, refused = 0;
    // After 20 seconds each passenger must be either seated or still off the bus after refusing;
    // none may be left halfway.
    for (PassengerBehaviour* p : crowd) {
        EXPECT_FALSE(p->isWalk);
        if (Seated(*p)) {
            ++seated;
            EXPECT_EQ(p->anim->current(), PassengerBehaviour::kClipSeated);
            EXPECT_EQ(p->go().layer, world().NameToLayer("Passenger"));
            EXPECT_FALSE(p->col->enabled());
        } else {
            ++refused;
            // Only a passenger marked random may refuse, so anyone left outside must carry that
            // mark.
            EXPECT_TRUE(p->isRandom);
            EXPECT_EQ(p->go().parent(), nullptr);
        }
    }
    EXPECT_EQ(Bus::TotalPassenger(), seated);
    EXPECT_EQ(seated + refused, static_cast<int>(crowd.size()));

    Bus::ToggleDoor();  // closing drops the stop's run-time listeners
    Bus::ToggleDoor();
    // Two seconds are enough for a walk that wrongly restarted to show.
    Frames(120);
    for (PassengerBehaviour* p : crowd) EXPECT_FALSE(p->isWalk);
    EXPECT_EQ(Bus::TotalPassenger(), seated);
}

TEST_F(HalteTest, ClosingTheDoorStopsThoseOnTheGroundNotThoseOnTheSteps) {
    // With the stop at z = -6 the places lie roughly 6 to 13 m short of the bottom step, so
    // passengers arrive one after another and some are still on the ground when the first climbs.
    HalteBehaviour* stop = MakeStop(10, -6);
    stop->Populate();
    NobodyRefuses(*stop);
    const auto crowd = Spawned(*stop);
    stop->OnTriggerEnter(*hullBox);
    Bus::ToggleDoor();
    // Walk until someone is on the steps while someone else is still on the ground.
    auto onSteps = [&] {
        int n = 0;
        // On the steps a passenger hangs directly under the bus root; on the ground it has no
        // parent, and once seated it sits deeper, under the interior.
        for (PassengerBehaviour* p : crowd) n += p->go().parent() == rig.root ? 1 : 0;
        return n;
    };
    // Advancing one frame at a time stops at the very moment the first one climbs. The cap of 1200
    // frames keeps a failure from looping for ever.
    for (int i = 0; i < 60 * 20 && onSteps() == 0; ++i) Frames(1);
    ASSERT_GT(onSteps(), 0);
    std::vector<PassengerBehaviour*> climbing, ground;
    for (PassengerBehaviour* p : crowd) (p->go().parent() == rig.root ? climbing : ground).push_back(p);
    ASSERT_FALSE(ground.empty());
    Bus::ToggleDoor();
    Frames(60 * 10);
    for (PassengerBehaviour* p : climbing) EXPECT_TRUE(Seated(*p));
    for (PassengerBehaviour* p : ground) {
        EXPECT_FALSE(p->isWalk);
        EXPECT_EQ(p->go().parent(), nullptr);
    }
    // Re-opening does not restart them; the bus leaving sends them back to the pool.
    const engine::Vec3 before = ground.front()->go().position();
    Bus::ToggleDoor();
    Frames(120);
    EXPECT_EQ(ground.front()->go().position(), before);
    Bus::ToggleDoor();
    // Only those left on the ground go back to the pool. The seated ones stay active on the bus,
    // yet the stop's list is emptied of both.
    stop->RecycleNPC();
    for (PassengerBehaviour* p : ground) EXPECT_FALSE(p->go().activeSelf());
    for (PassengerBehaviour* p : climbing) EXPECT_TRUE(p->go().activeInHierarchy());
    EXPECT_TRUE(stop->spawnedNPC.empty());
}

TEST_F(HalteTest, LeavingWhileAPassengerWalksToTheBusRecyclesIt) {
    // At z = -20 even the nearest place is about 20 m from the steps, so after half a second
    // everyone is still walking.
    HalteBehaviour* stop = MakeStop(10, -20);
    stop->Populate();
    NobodyRefuses(*stop);
    const auto crowd = Spawned(*stop);
    stop->OnTriggerEnter(*hullBox);
    Bus::ToggleDoor();
    Frames(30);
    for (PassengerBehaviour* p : crowd) ASSERT_TRUE(p->isWalk);
    stop->RecycleNPC();
    for (PassengerBehaviour* p : crowd) EXPECT_FALSE(p->go().activeSelf());
    // Filling again reuses the pooled figures.
    stop->Populate();
    int reused = 0;
    for (PassengerBehaviour* p : Spawned(*stop))
        for (PassengerBehaviour* q : crowd) reused += p == q ? 1 : 0;
    // Crowd size and figures are drawn anew, so only some overlap with the first crowd is
    // required.
    EXPECT_GT(reused, 0);
    // These figures were recycled in mid-walk; the walking and alighting flags must not survive
    // into their next use.
    for (PassengerBehaviour* p : Spawned(*stop)) {
        EXPECT_FALSE(p->isWalk);
        EXPECT_FALSE(p->isDrop);
    }
}

}  // namespace
